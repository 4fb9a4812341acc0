/*
 * Holds a process-wide count in a function-local static starting at zero.
 */
#include "engine/core/gx_subsystem.h"

namespace {
int32_t& base_use_count_cell() {
    static int32_t count = 0;
    return count;
}
}  // namespace

int32_t GX_SUBSYSTEM::base_use_count() { return base_use_count_cell(); }
