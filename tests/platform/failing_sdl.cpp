// The test program's own SDL_CreateMutex, SDL_CreateCond, SDL_CreateThread
// and their destroyers: they stand before SDL's (the program's symbols come
// first, for the engine's calls and SDL's own) and hand on to SDL's.
#include "tests/platform/failing_sdl.h"

#include <SDL/SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <thread>

namespace {

struct armed_failure {
    std::atomic<bool> armed{false};
    std::thread::id thread;
    gx_test::sdl_creation kind = gx_test::sdl_creation::mutex;
    int left = 0;  // calls of the kind to let through first
    int calls = 0;
    std::atomic<bool> failed{false};
};

armed_failure& failure() {
    static armed_failure f;
    return f;
}

std::atomic<long> mutexes{0};
std::atomic<long> conditions{0};

// Whether this call of the kind is the one to fail.
bool fails_now(gx_test::sdl_creation kind) {
    armed_failure& f = failure();
    if (!f.armed.load() || f.kind != kind || f.thread != std::this_thread::get_id()) return false;
    ++f.calls;
    if (f.failed.load()) return false;
    if (f.left > 0) {
        --f.left;
        return false;
    }
    f.failed.store(true);
    return true;
}

template <class F>
F sdl_function(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* symbol = dlsym(RTLD_NEXT, name);
    F function;
    __builtin_memcpy(&function, &symbol, sizeof function);
    return function;
}

// A mutex or condition made through `real`, or none when this call is the
// one to fail; what was made is counted in `live`.
template <class T>
T* counted_creation(T* (*real)(void), gx_test::sdl_creation kind, std::atomic<long>& live) {
    if (fails_now(kind)) {
        SDL_SetError("Out of memory (test)");
        return nullptr;
    }
    T* made = real();
    if (made != nullptr) ++live;
    return made;
}

}  // namespace

namespace gx_test {

failing_sdl_creation::failing_sdl_creation(sdl_creation kind, int nth) {
    armed_failure& f = failure();
    f.thread = std::this_thread::get_id();
    f.kind = kind;
    f.left = nth - 1;
    f.calls = 0;
    f.failed.store(false);
    f.armed.store(true);
}

failing_sdl_creation::~failing_sdl_creation() { failure().armed.store(false); }

bool failing_sdl_creation::has_failed() const { return failure().failed.load(); }

int failing_sdl_creation::calls() const { return failure().calls; }

long live_sdl_mutexes() { return mutexes.load(); }
long live_sdl_conditions() { return conditions.load(); }

}  // namespace gx_test

extern "C" {

SDL_mutex* SDL_CreateMutex(void) {
    static const auto real = sdl_function<SDL_mutex* (*)(void)>("SDL_CreateMutex");
    return counted_creation(real, gx_test::sdl_creation::mutex, mutexes);
}

void SDL_DestroyMutex(SDL_mutex* mutex) {
    static const auto real = sdl_function<void (*)(SDL_mutex*)>("SDL_DestroyMutex");
    if (mutex != nullptr) --mutexes;
    real(mutex);
}

SDL_cond* SDL_CreateCond(void) {
    static const auto real = sdl_function<SDL_cond* (*)(void)>("SDL_CreateCond");
    return counted_creation(real, gx_test::sdl_creation::condition, conditions);
}

void SDL_DestroyCond(SDL_cond* condition) {
    static const auto real = sdl_function<void (*)(SDL_cond*)>("SDL_DestroyCond");
    if (condition != nullptr) --conditions;
    real(condition);
}

SDL_Thread* SDL_CreateThread(int (*fn)(void*), void* data) {
    static const auto real = sdl_function<SDL_Thread* (*)(int (*)(void*), void*)>("SDL_CreateThread");
    if (fails_now(gx_test::sdl_creation::thread)) {
        SDL_SetError("Not enough resources to create thread (test)");
        return nullptr;
    }
    return real(fn, data);
}

}  // extern "C"
