// Waiting in tests. A test waits for what must happen (a notice, bytes, a
// thread's end, a child's exit) until it has happened, never a fixed time,
// and gives up only after patience_ms: a generous multiple of what the
// slowest build (the sanitizers, on a machine with a busy loop on every
// core) takes, so that a test that passes never comes near it. Only a test
// that fails waits that long.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace gx_test {

constexpr int patience_ms = 30000;
constexpr std::chrono::milliseconds patience{patience_ms};

// Looks at `condition` every millisecond until it holds (true) or `ms`
// milliseconds have passed (false).
inline bool wait_until(const std::function<bool()>& condition, int ms = patience_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Takes events with `poll` (false when none waits) and hands each to
// `dispatch` until `stop` says so, sleeping a millisecond whenever no event
// waits. True when stopped, false when `ms` milliseconds passed first.
template <class EVENT, class POLL, class DISPATCH>
bool run_until(POLL poll, DISPATCH dispatch, const std::function<bool()>& stop, int ms = patience_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stop()) {
        if (std::chrono::steady_clock::now() > end) return false;
        EVENT event{};
        if (poll(&event)) {
            dispatch(event);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

}  // namespace gx_test
