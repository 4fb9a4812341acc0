#include "engine/base/gx_time.h"

#include <SDL/SDL.h>

#include <iterator>

#include "engine/base/gx_event_channel.h"
#include "engine/base/gx_support.h"

int32_t GX_TIME::sdl_ticks() { return static_cast<int32_t>(SDL_GetTicks()); }

void GX_TIME::delay(int32_t milliseconds) const {
    if (delay_function_) {
        delay_function_(milliseconds);
    } else if (milliseconds > 0) {
        SDL_Delay(static_cast<Uint32>(milliseconds));
    }
}

void GX_TIME::add_procedure(procedure_type procedure, int32_t due_ticks) {
    // An empty one would fail only when it falls due, far from the mistake.
    if (!procedure) gx_refuse_empty_callback("GX_TIME.add_procedure: no procedure");
    procedure_list_.emplace_back(std::move(procedure), due_ticks);
}

void GX_TIME::call_due_procedures() {
    if (are_timed_procedures_paused_) return;
    const int32_t now = ticks();
    auto entry = procedure_list_.begin();
    while (entry != procedure_list_.end()) {
        if (!(entry->second() < now)) {
            ++entry;
            continue;
        }
        // The entry leaves the list before its call, so that the procedure
        // may add entries or call the due procedures again without running
        // twice. The walk goes on after the entry before it (entries added
        // meanwhile are reached too); only a nested walk can remove that
        // one, and after a nested walk this one starts over.
        const bool first = entry == procedure_list_.begin();
        const auto before = first ? procedure_list_.end() : std::prev(entry);
        std::list<procedure_entry> called;
        called.splice(called.begin(), procedure_list_, entry);
        const uint64_t removals = ++procedure_removals_;
        called.front().first()();
        if (removals != procedure_removals_ || first) {
            entry = procedure_list_.begin();
        } else {
            entry = std::next(before);
        }
    }
}

void GX_TIME::set_timed_procedures_paused(bool flag) {
    if (flag) {
        if (!are_timed_procedures_paused_) pause_start_ticks_ = ticks();
    } else if (are_timed_procedures_paused_) {
        const int32_t paused_for = gx_ticks_sub(ticks(), pause_start_ticks_);
        for (auto& entry : procedure_list_) entry.set_second(gx_ticks_add(entry.second(), paused_for));
    }
    are_timed_procedures_paused_ = flag;
}

GX_TIME& gx_time() {
    static GX_TIME time;
    return time;
}
