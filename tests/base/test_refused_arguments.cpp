// The base classes' calls that take a callback refuse an empty one with a
// clear error where it is given, instead of failing later where it is called.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/gx_error_handler.h"
#include "engine/base/gx_event_channel.h"
#include "engine/base/gx_time.h"
#include "tests/support/refused_call.h"

namespace {

TEST(RefusedArguments, EmptyCallbacksAreRefusedWhereTheyAreGiven) {
    GX_EVENT_CHANNEL<int> channel;
    GX_EVENT_CHANNEL<> plain;
    struct refused_call {
        const char* section;
        std::function<void()> call;
    };
    const std::vector<refused_call> calls = {
        {"GX_EVENT_CHANNEL.subscribe: no callback", [&] { channel.subscribe(nullptr); }},
        {"GX_EVENT_CHANNEL.subscribe: no callback", [&] { plain.subscribe(std::function<void()>()); }},
        {"GX_EVENT_CHANNEL.subscribe_once: no callback", [&] { channel.subscribe_once(nullptr); }},
        {"GX_TIME.add_procedure: no procedure", [] { gx_time().add_procedure(nullptr, 0); }},
    };
    const size_t procedures = gx_time().procedure_list().size();
    for (const refused_call& c : calls) gx_test::expect_refused(c.section, c.call, c.section);
    // Nothing was added: publishing and the due procedures run as before.
    EXPECT_EQ(channel.subscription_count(), 0u);
    EXPECT_EQ(channel.once_subscription_count(), 0u);
    EXPECT_EQ(plain.subscription_count(), 0u);
    EXPECT_EQ(gx_time().procedure_list().size(), procedures);
    int published = 0;
    channel.subscribe([&](int v) { published += v; });
    channel.publish(3);
    EXPECT_EQ(published, 3);
    // An empty tick source or delay is the documented way back to SDL's.
    gx_time().set_tick_source(nullptr);
    gx_time().set_delay_function(nullptr);
    gx_time().delay(0);
}

}  // namespace
