// gx_run_main.h: the body of a program's main(). An engine error ends the
// program: gx_run_main runs the body, and when the error handler's exception
// comes out of it, writes its text to standard error and returns 1; a body
// that returns normally gives 0. Use it as: return gx_run_main([] { ... });
#pragma once

#include <functional>

int gx_run_main(const std::function<void()>& body);
