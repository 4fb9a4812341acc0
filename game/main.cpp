// The program: one TOLVENAR runs the game; an engine error ends it with the
// error handler's text on standard error and status 1.
#include "engine/base/gx_run_main.h"
#include "game/tolvenar.h"

int main() {
    return gx_run_main([] { TOLVENAR game; });
}
