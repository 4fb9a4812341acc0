// gx_run_main.h: the body of a program's main(). Every exception that comes
// out of the body ends the program the same way: the engine's error has
// already been reported; any other exception (a logic error, an allocation
// failure, a thrown value of any type) is reported through the error handler
// first, as error should_never_happen with its text (the body was left by a path the engine
// has no error of its own for). Then the exception's text goes to standard
// error and gx_run_main returns 1; a body that returns normally gives 0.
// Use it as: return gx_run_main([] { ... });
#pragma once

#include <functional>

int gx_run_main(const std::function<void()>& body);
