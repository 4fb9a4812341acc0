// What the machine withheld from the test's threads: the time each thread was
// ready to run but had no processor, as the kernel counts it (the run delay
// of /proc/self/task/<tid>/schedstat). A bound on time in a test holds only
// beyond what the machine held the threads back in the same window: a lock
// holder kept from running for 100 ms makes its waiters wait as long, and
// that is the machine's doing, not the code's.
//
// Reading the counts opens files for a moment: take them on the thread that
// also counts the process's descriptors, if any does.
#pragma once

#include <cstdint>
#include <map>

namespace gx_test {

// The calling thread's run delay so far, in milliseconds; -1 when the kernel
// does not count it.
double own_run_delay_ms();

// Every thread's run delay so far, in nanoseconds, by thread id; empty when
// the kernel does not count it.
using run_delays = std::map<int, uint64_t>;
run_delays all_run_delays();

// The longest any thread was held back between the two counts, in
// milliseconds (a thread that appeared in between counts whole).
double most_held_back_ms(const run_delays& before, const run_delays& after);

}  // namespace gx_test
