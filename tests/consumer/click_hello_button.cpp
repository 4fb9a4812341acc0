// Runs examples/hello_button.cpp (its main renamed) and does what its user
// does: looks at the window after a few frames and clicks the button. The
// program must then end by itself with status 0, the red circle drawn.
#include <cstdio>
#include <memory>

#include "tests/examples/hello_button_driver.h"

int main() {
    auto seen = std::make_shared<gx_test::hello_button_outcome>();
    gx_test::drive_hello_button(seen);

    const int status = hello_button_main();
    if (status != 0 || !seen->clicked || seen->gave_up || seen->circle != 0xC81E1Eu) {
        std::fprintf(stderr, "hello_button: status %d, clicked %d, ended by the click %d, circle %06X (want C81E1E)\n",
                     status, seen->clicked, !seen->gave_up, static_cast<unsigned>(seen->circle));
        return 1;
    }
    std::puts("hello_button: circle drawn, ended by a click on its button");
    return 0;
}
