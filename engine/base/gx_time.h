// gx_time.h: GX_TIME, the program's clock and its delayed procedures.
//
// Ticks are milliseconds since SDL was initialised, as signed 32-bit values
// that wrap (add and subtract them with gx_ticks_add / gx_ticks_sub). The
// delayed procedures are called by the event loop at the start of each step
// once their due tick has passed, and can be paused and resumed with the game.
//
// Tests replace the tick source and the delay with set_tick_source and
// set_delay_function, so they control the clock instead of sleeping.
//
// The one GX_TIME is reached through gx_time(); it owns its procedures and
// timers and lives to the end of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "engine/base/gx_pair.h"

// A user timer: a callback with its next trigger tick and interval. Timers
// order by their next trigger tick (earliest first).
class GX_TIMER {
public:
    GX_TIMER(std::function<void()> callback, int32_t next_trigger_time, int32_t interval)
        : callback_(std::move(callback)), next_trigger_time_(next_trigger_time), interval_(interval) {}

    const std::function<void()>& callback() const { return callback_; }
    int32_t next_trigger_time() const { return next_trigger_time_; }
    int32_t interval() const { return interval_; }

    bool is_less(const GX_TIMER& other) const { return next_trigger_time_ < other.next_trigger_time_; }

private:
    std::function<void()> callback_;
    int32_t next_trigger_time_;
    int32_t interval_;
};

class GX_TIME {
public:
    using procedure_type = std::function<void()>;
    using procedure_entry = GX_PAIR<procedure_type, int32_t>;

    GX_TIME() = default;
    GX_TIME(const GX_TIME&) = delete;
    GX_TIME& operator=(const GX_TIME&) = delete;

    // The current tick (SDL_GetTicks as a signed 32-bit value, or the test source).
    int32_t ticks() const { return tick_source_ ? tick_source_() : sdl_ticks(); }
    // Sleeps the given milliseconds; nothing for 0 or less.
    void delay(int32_t milliseconds) const;

    // Replace the clock (tests); reset_* goes back to SDL's, and so does an
    // empty function.
    void set_tick_source(std::function<int32_t()> source) { tick_source_ = std::move(source); }
    void reset_tick_source() { tick_source_ = nullptr; }
    void set_delay_function(std::function<void(int32_t)> delay) { delay_function_ = std::move(delay); }
    void reset_delay_function() { delay_function_ = nullptr; }

    // Delayed procedures.
    // Appends a procedure to be called once the tick is past `due_ticks`; an
    // empty one is refused (error should_never_happen).
    void add_procedure(procedure_type procedure, int32_t due_ticks);
    // Calls, in list order, every procedure due strictly before now, removing
    // each just before its call. A procedure may add procedures (due ones
    // are called in the same walk) and may call this again.
    void call_due_procedures();
    void set_timed_procedures_paused(bool flag);
    bool are_timed_procedures_paused() const { return are_timed_procedures_paused_; }
    int32_t pause_start_ticks() const { return pause_start_ticks_; }
    const std::list<procedure_entry>& procedure_list() const { return procedure_list_; }

    // User timers, earliest first; nothing in the engine runs them.
    const std::vector<std::shared_ptr<GX_TIMER>>& user_callbacks() const { return user_callbacks_; }

private:
    static int32_t sdl_ticks();

    std::list<procedure_entry> procedure_list_;
    // Counts entries taken out of procedure_list_ (see call_due_procedures).
    uint64_t procedure_removals_ = 0;
    std::vector<std::shared_ptr<GX_TIMER>> user_callbacks_;
    bool are_timed_procedures_paused_ = false;
    int32_t pause_start_ticks_ = 0;
    std::function<int32_t()> tick_source_;
    std::function<void(int32_t)> delay_function_;
};

// The program's one time object, created on first use.
GX_TIME& gx_time();
