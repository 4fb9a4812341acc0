// What the machine withheld from the test's threads: the time each thread was
// ready to run but had no processor, as the kernel counts it (the run delay
// of /proc/self/task/<tid>/schedstat). A bound on time in a test holds only
// beyond what the machine held the threads back in the same window: a lock
// holder kept from running for 100 ms makes its waiters wait as long, and
// that is the machine's doing, not the code's.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <atomic>

namespace gx_test {

// The calling thread's run delay so far, in milliseconds; -1 when the kernel
// does not count it.
double own_run_delay_ms();

// Samples the run delay of every thread of the process every `period` on a
// thread of its own, keeping the last few seconds.
class held_back_sampler {
public:
    using clock_type = std::chrono::steady_clock;

    explicit held_back_sampler(std::chrono::milliseconds period = std::chrono::milliseconds(2));
    ~held_back_sampler();
    held_back_sampler(const held_back_sampler&) = delete;
    held_back_sampler& operator=(const held_back_sampler&) = delete;

    // Whether the kernel counts run delays here.
    bool available() const { return available_; }
    // The longest any thread of the process was held back from `from` to
    // `to` (widened to the samples around them; it waits for the sample
    // after `to`), in milliseconds; 0 when not available.
    double most_held_back_ms(clock_type::time_point from, clock_type::time_point to);

private:
    struct sample {
        clock_type::time_point at;
        std::map<int, uint64_t> run_delay_ns;  // by thread id
    };
    static sample take_sample();

    bool available_ = false;
    std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::deque<sample> samples_;  // under mutex_, oldest first
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace gx_test
