// The common parts of the seeded storm tests: the failures their threads
// find, and the choice between the kept seeds and one the environment names.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace gx_test {

// Failures found on any thread; the first 20 are kept.
class storm_failures {
public:
    void add(const std::string& text) {
        std::lock_guard<std::mutex> guard(mutex_);
        if (list_.size() < 20) list_.push_back(text);
    }
    std::vector<std::string> list() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return list_;
    }
    bool any() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return !list_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> list_;
};

// One line a failure, for a test's message.
inline std::string failure_lines(const std::vector<std::string>& found) {
    std::string all;
    for (const std::string& f : found) all += "\n  " + f;
    return all;
}

// A seed that found a fault, kept with what it found.
struct storm_case {
    uint32_t seed;
    const char* found;
};

// Runs `run(seed, seconds)` for the seed in the environment variable
// `seed_variable` (for `seconds_variable` seconds, 10 when unset), else for
// each kept case for `case_seconds`.
template <class RUN, size_t N>
void run_storm_seeds(const char* seed_variable, const char* seconds_variable, const storm_case (&cases)[N],
                     double case_seconds, RUN run) {
    if (const char* seed = std::getenv(seed_variable)) {
        const char* seconds = std::getenv(seconds_variable);
        run(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)), seconds ? std::atof(seconds) : 10.0);
        return;
    }
    for (const storm_case& c : cases) {
        SCOPED_TRACE(c.found);
        run(c.seed, case_seconds);
    }
}

}  // namespace gx_test
