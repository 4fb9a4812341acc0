// Runs an event loop's dispatching until a condition holds, for tests that
// drive sockets, timers or other threads' notices.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace gx_test {

// Takes events with `poll` (false when none waits) and hands each to
// `dispatch` until `stop` says so, sleeping a millisecond whenever no event
// waits. True when stopped, false when `ms` milliseconds passed first.
template <class EVENT, class POLL, class DISPATCH>
bool run_until(POLL poll, DISPATCH dispatch, const std::function<bool()>& stop, int ms = 5000) {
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
