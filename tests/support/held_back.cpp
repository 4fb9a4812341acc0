/*
 * Reads the kernel's per-thread scheduler statistics to measure how long threads waited for a
 * processor. read_run_delay parses one schedstat file. own_run_delay_ms reads the calling thread's
 * file, all_run_delays reads every thread of the process by id, and most_held_back_ms compares two
 * such snapshots.
 */
#include "tests/support/held_back.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gx_test {

namespace {

// The run delay field of a schedstat file, in nanoseconds; false when none.
bool read_run_delay(const char* path, uint64_t& run_delay_ns) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    unsigned long long on_cpu = 0, waited = 0;
    // schedstat starts with time on the processor and then time spent waiting while runnable; only
    // the second is kept.
    const bool read = std::fscanf(file, "%llu %llu", &on_cpu, &waited) == 2;
    std::fclose(file);
    run_delay_ns = waited;
    return read;
}

}  // namespace

double own_run_delay_ms() {
    uint64_t ns = 0;
    if (!read_run_delay("/proc/thread-self/schedstat", ns)) return -1;
    return static_cast<double>(ns) / 1e6;
}

run_delays all_run_delays() {
    run_delays delays;
    if (DIR* dir = opendir("/proc/self/task")) {
        char path[320];
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::snprintf(path, sizeof path, "/proc/self/task/%s/schedstat", entry->d_name);
            uint64_t ns = 0;
            if (read_run_delay(path, ns)) delays[std::atoi(entry->d_name)] = ns;
        }
        closedir(dir);
    }
    return delays;
}

double most_held_back_ms(const run_delays& before, const run_delays& after) {
    uint64_t most = 0;
    for (const auto& [tid, ns] : after) {
        const auto earlier = before.find(tid);
        // std::min keeps ns - from from wrapping below zero when a count is lower than before. For
        // example, before {10: 5e6} and after {10: 12e6, 11: 3e6} give max(7e6, 3e6), which is 7
        // ms.
        const uint64_t from = earlier != before.end() ? std::min(earlier->second, ns) : 0;
        most = std::max(most, ns - from);
    }
    return static_cast<double>(most) / 1e6;
}

}  // namespace gx_test
