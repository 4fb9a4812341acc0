/*
 * Runs a program body and turns an engine error exception into exit status 1.
 */
#include "engine/core/gx_run_main.h"

#include <iostream>

#include "engine/core/gx_error_handler.h"

int gx_run_main(const std::function<void()>& body) {
    try {
        body();
    } catch (const GX_ERROR_EXCEPTION& error) {
        std::cerr << error.what() << std::flush;
        return 1;
    }
    return 0;
}
