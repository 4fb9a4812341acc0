/*
 * Tests of GX_TIME's timed procedure list, pausing, replaceable tick and delay sources, and
 * GX_TIMER ordering. The manual_clock fixture points the tick source at its own counter, so each
 * test sets "now" directly. Registered procedures record their names, and due ticks are read back
 * from procedure_list(). The tests show that a procedure runs only once the tick is past its due
 * tick, and is then removed. They also show that a procedure may add procedures or run the list
 * again from inside.
 */
#include "engine/base/gx_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// A GX_TIME whose clock the test sets.
struct manual_clock : testing::Test {
    int32_t now = 0;
    GX_TIME time;
    std::vector<std::string> calls;

    manual_clock() { time.set_tick_source([this] { return now; }); }
    void add(const std::string& name, int32_t due) {
        time.add_procedure([this, name] { calls.push_back(name); }, due);
    }
    std::vector<int32_t> due_ticks() const {
        std::vector<int32_t> out;
        // second() of each entry is its due tick.
        for (const auto& e : time.procedure_list()) out.push_back(e.second());
        return out;
    }
};

TEST_F(manual_clock, CallsDueProceduresStrictlyAfterTheirTickInListOrder) {
    add("late", 1000);
    add("early", 500);
    add("later", 2000);
    now = 1000;
    // At tick 1000 only "early" (due 500) is strictly past; "late", due exactly 1000, waits until
    // 1001.
    time.call_due_procedures();
    EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
    now = 1001;
    time.call_due_procedures();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(due_ticks(), (std::vector<int32_t>{2000}));
    now = 5000;
    time.call_due_procedures();
    // The second call at the same tick finds nothing left, so each procedure ran once.
    time.call_due_procedures();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "late", "later"}));
    EXPECT_TRUE(time.procedure_list().empty());
}

TEST_F(manual_clock, ProcedureMayAddAnother) {
    // An entry added during the walk with due tick 0 is called in the same walk.
    time.add_procedure([this] { add("added", 0); }, 0);
    now = 10;
    time.call_due_procedures();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
    EXPECT_TRUE(time.procedure_list().empty());
}

// A procedure that runs the due procedures itself (as a nested event loop
// does), at a later tick: everything due is called once, the caller
// included, and the outer walk carries on with what is left.
TEST_F(manual_clock, ProcedureMayCallTheDueProceduresAgain) {
    add("not yet", 50);
    time.add_procedure(
        [this] {
            calls.push_back("outer");
            add("added", 0);
            now = 100;
            time.call_due_procedures();
        },
        0);
    add("a", 0);
    add("later", 200);
    add("b", 0);
    now = 10;
    time.call_due_procedures();
    // "outer" runs first, adds "added" and moves to tick 100; its inner walk calls "not yet" (50),
    // "a", "b" and "added", and the outer walk then finds only "later" (200) left.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "not yet", "a", "b", "added"}));
    EXPECT_EQ(due_ticks(), (std::vector<int32_t>{200}));
}

TEST_F(manual_clock, PauseHoldsProceduresAndResumeShiftsThem) {
    add("a", 6000);
    add("b", 4000);
    now = 5000;
    time.set_timed_procedures_paused(true);
    now = 6000;
    time.set_timed_procedures_paused(true);  // a second pause keeps the first start
    EXPECT_EQ(time.pause_start_ticks(), 5000);
    now = 100000;
    time.call_due_procedures();  // paused: even overdue entries wait
    EXPECT_TRUE(calls.empty());
    now = 7000;
    time.set_timed_procedures_paused(false);
    EXPECT_FALSE(time.are_timed_procedures_paused());
    // Resuming adds the pause length 7000 - 5000 = 2000 to each due tick: 6000 becomes 8000 and
    // 4000 becomes 6000.
    EXPECT_EQ(due_ticks(), (std::vector<int32_t>{8000, 6000}));
    time.set_timed_procedures_paused(false);  // not paused: nothing changes
    EXPECT_EQ(due_ticks(), (std::vector<int32_t>{8000, 6000}));
    now = 7001;
    time.call_due_procedures();
    // At 7001 only "b" (now 6000) is past; "a" (8000) waits.
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
}

TEST_F(manual_clock, ShiftWrapsLikeSigned32BitTicks) {
    const int32_t max = std::numeric_limits<int32_t>::max();
    add("a", max - 10);
    now = 0;
    time.set_timed_procedures_paused(true);
    now = 100;
    time.set_timed_procedures_paused(false);
    // The 100-tick pause added to max - 10 wraps: max + 90 becomes min + 89.
    EXPECT_EQ(due_ticks(), (std::vector<int32_t>{std::numeric_limits<int32_t>::min() + 89}));
}

TEST(Time, TicksFollowSdlUnlessReplaced) {
    GX_TIME time;
    const int32_t before = time.ticks();
    time.set_tick_source([] { return -5; });
    EXPECT_EQ(time.ticks(), -5);
    time.reset_tick_source();
    // After the reset, ticks come from SDL again and are not below the earlier reading.
    EXPECT_GE(time.ticks(), before);

    std::vector<int32_t> slept;
    time.set_delay_function([&](int32_t ms) { slept.push_back(ms); });
    time.delay(12);
    EXPECT_EQ(slept, (std::vector<int32_t>{12}));
    time.reset_delay_function();
    time.delay(-1);  // nothing to wait for
    // gx_time() returns the same object on every call.
    EXPECT_EQ(&gx_time(), &gx_time());
}

TEST(Time, TimersOrderByNextTrigger) {
    GX_TIMER early([] {}, -10, 5), late([] {}, 20, 5), same([] {}, 20, 1);
    // Only the second constructor argument is compared: -10 is less than 20, and two timers at 20
    // are not less than each other, whatever their third argument.
    EXPECT_TRUE(early.is_less(late));
    EXPECT_FALSE(late.is_less(early));
    EXPECT_FALSE(late.is_less(same));
}

}  // namespace
