// A call the engine must refuse where it is made (a missing object, an empty
// callback, a socket not held by a shared_ptr) rather than fail later where
// the thing is used.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/gx_error_handler.h"

namespace gx_test {

// Expects `call` to throw the error handler's exception with error
// should_never_happen, its message holding `message`; `what` names the case
// in a failure.
inline void expect_refused(const std::string& what, const std::function<void()>& call, const std::string& message) {
    SCOPED_TRACE(what);
    error_handler().clear_last_error();  // each case sets its own
    EXPECT_THROW(call(), GX_ERROR_EXCEPTION);
    EXPECT_EQ(error_handler().last_error_code(), GX_ERROR_CODES::should_never_happen);
    EXPECT_NE(error_handler().last_error_message().find(message), std::string::npos)
        << error_handler().last_error_message();
}

}  // namespace gx_test
