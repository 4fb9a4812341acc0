#include "engine/base/gx_run_main.h"

#include <exception>
#include <iostream>

#include "engine/base/gx_error_handler.h"

namespace {

// Reports an exception that is not the engine's error as an engine error, so
// that it reaches standard error and the log like every other one.
void report_foreign(const char* text) {
    try {
        error_handler().raise_error(GX_ERROR_CODES::should_never_happen, {text});
    } catch (const GX_ERROR_EXCEPTION& error) {
        std::cerr << error.what() << std::flush;
    } catch (...) {
        // Reporting failed too (out of memory): the status still tells.
    }
}

}  // namespace

int gx_run_main(const std::function<void()>& body) {
    try {
        body();
    } catch (const GX_ERROR_EXCEPTION& error) {
        std::cerr << error.what() << std::flush;
        return 1;
    } catch (const std::exception& error) {
        report_foreign(error.what());
        return 1;
    } catch (...) {
        report_foreign("exception of an unknown type");
        return 1;
    }
    return 0;
}
