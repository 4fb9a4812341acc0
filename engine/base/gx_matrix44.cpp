/*
 * Compares, prints and reports bad indices for GX_MATRIX44. out walks rows through item, so the
 * column-major storage prints row by row.
 */
#include "engine/base/gx_matrix44.h"

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_support.h"

bool GX_MATRIX44::is_equal(const GX_MATRIX44& other) const {
    for (int k = 0; k < 16; ++k) {
        if (!(area_[k] == other.area_[k])) return false;
    }
    return true;
}

std::string GX_MATRIX44::out() const {
    std::string result;
    for (int32_t i = 1; i <= 4; ++i) {
        result += "! ";
        for (int32_t j = 1; j <= 4; ++j) {
            if (j > 1) result += " \t ";
            result += gx_out_double(item(i, j));
        }
        result += " !\n";
    }
    return result;
}

void GX_MATRIX44::index_error(const char* section) {
    // The section names the caller. index_error is declared noreturn, so index never yields a
    // position outside 0 to 15.
    error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {section});
}
