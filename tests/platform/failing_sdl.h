// Makes chosen calls of SDL that create a lock, a condition or a thread
// fail, and counts the locks and conditions that are alive, so that a test
// can make every step of a start-up fail in turn and check that the failed
// start gave back what it had made. Only calls on the thread that armed the
// failure fail; every other call goes to SDL as usual.
#pragma once

namespace gx_test {

enum class sdl_creation { mutex, condition, thread };

// While it lives, the `nth` call (1 for the next one) of the kind on this
// thread fails, as SDL's own call fails (null, with an error text).
class failing_sdl_creation {
public:
    failing_sdl_creation(sdl_creation kind, int nth);
    ~failing_sdl_creation();
    failing_sdl_creation(const failing_sdl_creation&) = delete;
    failing_sdl_creation& operator=(const failing_sdl_creation&) = delete;

    // Whether the failure has been handed out.
    bool has_failed() const;
    // Calls of the kind on this thread since the object was made.
    int calls() const;
};

// Mutexes and conditions made through SDL and not destroyed yet (any thread).
long live_sdl_mutexes();
long live_sdl_conditions();

}  // namespace gx_test
