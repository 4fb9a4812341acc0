#include "tests/support/held_back.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace gx_test {

namespace {

// The run delay field of a schedstat file, in nanoseconds; false when none.
bool read_run_delay(const std::string& path, uint64_t& run_delay_ns) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return false;
    unsigned long long on_cpu = 0, waited = 0;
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

held_back_sampler::sample held_back_sampler::take_sample() {
    sample s;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            uint64_t ns = 0;
            if (read_run_delay(std::string("/proc/self/task/") + entry->d_name + "/schedstat", ns)) {
                s.run_delay_ns[std::atoi(entry->d_name)] = ns;
            }
        }
        closedir(dir);
    }
    s.at = clock_type::now();
    return s;
}

held_back_sampler::held_back_sampler(std::chrono::milliseconds period) : period_(period) {
    available_ = !take_sample().run_delay_ns.empty();
    if (!available_) return;
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            sample s = take_sample();
            {
                std::lock_guard<std::mutex> guard(mutex_);
                samples_.push_back(std::move(s));
                while (samples_.size() > 2 && samples_.front().at < samples_.back().at - std::chrono::seconds(10)) {
                    samples_.pop_front();
                }
            }
            std::this_thread::sleep_for(period_);
        }
    });
}

held_back_sampler::~held_back_sampler() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
}

double held_back_sampler::most_held_back_ms(clock_type::time_point from, clock_type::time_point to) {
    if (!available_) return 0;
    // The sample after `to` (the sampler may itself be held back: wait).
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(mutex_);
            if (!samples_.empty() && samples_.back().at >= to) break;
        }
        std::this_thread::sleep_for(period_);
    }
    std::lock_guard<std::mutex> guard(mutex_);
    const sample* before = nullptr;
    const sample* after = nullptr;
    for (const sample& s : samples_) {
        if (s.at <= from) before = &s;
        if (s.at >= to && after == nullptr) after = &s;
    }
    if (after == nullptr) return 0;
    uint64_t most = 0;
    for (const auto& [tid, ns] : after->run_delay_ns) {
        uint64_t earlier = 0;
        if (before != nullptr) {
            const auto found = before->run_delay_ns.find(tid);
            if (found != before->run_delay_ns.end()) earlier = found->second;
        }
        // A thread born in the window counts whole; without a sample before
        // the window every thread does (never less than the truth).
        most = std::max(most, ns - std::min(ns, earlier));
    }
    return static_cast<double>(most) / 1e6;
}

}  // namespace gx_test
