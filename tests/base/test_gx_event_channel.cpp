/*
 * Unit tests fix the publish/subscribe behaviour of GX_EVENT_CHANNEL, and one test at the end
 * covers GX_PAIR. Most tests subscribe callbacks that append a name and the argument to a shared
 * trace. They then publish and compare the trace with the expected call order. Together they cover
 * the order of regular and once subscribers, and callbacks that subscribe, suspend, throw, publish
 * again or destroy the channel during a publication. They also check that arguments reach each
 * subscriber as the same objects.
 */
#include "engine/base/gx_event_channel.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/gx_pair.h"

namespace {

using trace = std::vector<std::string>;

// A subscriber that records its name and the argument it saw.
GX_EVENT_CHANNEL<int>::callback_type recorder(trace& calls, const std::string& name) {
    // The trace is captured by reference and the name by value, so the trace must outlive any
    // publication that reaches this callback; name "A" with argument 7 appends "A7".
    return [&calls, name](int v) { calls.push_back(name + std::to_string(v)); };
}

TEST(EventChannel, CallsSubscribersInOrderIncludingDuplicates) {
    GX_EVENT_CHANNEL<int> channel;
    trace calls;
    channel.publish(1);  // no subscriber: nothing happens
    auto a = recorder(calls, "A");
    channel.subscribe(a);
    channel.subscribe(recorder(calls, "B"));
    // Subscribing the same callback twice keeps both entries, so A runs at each of its two
    // positions in every publication.
    channel.subscribe(a);
    channel.publish(7);
    channel.publish(8);
    EXPECT_EQ(calls, (trace{"A7", "B7", "A7", "A8", "B8", "A8"}));
}

TEST(EventChannel, SubscriberAddedDuringPublicationIsCalledInIt) {
    GX_EVENT_CHANNEL<int> channel;
    trace calls;
    channel.subscribe(recorder(calls, "A"));
    // B subscribes D while being called; enough subscriptions to make the
    // storage grow under the running callback.
    bool subscribed = false;
    channel.subscribe([&](int v) {
        calls.push_back("B" + std::to_string(v));
        if (!subscribed) {
            subscribed = true;
            // The 32 extra subscriptions make the subscriber storage grow while B is still
            // running; the expected trace shows the walk survives that growth and still reaches D
            // in this same publication.
            for (int i = 0; i < 32; ++i) channel.subscribe([](int) {});
            channel.subscribe(recorder(calls, "D"));
        }
    });
    channel.subscribe(recorder(calls, "C"));
    channel.publish(1);
    // The 32 empty callbacks leave no trace, so only A, B, C and the late D appear.
    EXPECT_EQ(calls, (trace{"A1", "B1", "C1", "D1"}));
    calls.clear();
    channel.publish(2);
    EXPECT_EQ(calls, (trace{"A2", "B2", "C2", "D2"}));
}

TEST(EventChannel, SuspensionDropsNoticesAndIsReadOncePerPublication) {
    GX_EVENT_CHANNEL<int> channel;
    trace calls;
    channel.subscribe([&](int v) {
        calls.push_back("A" + std::to_string(v));
        // Suspending from inside A does not stop B in the current publication; the suspended flag
        // is read once, when publish starts.
        channel.suspend();
    });
    channel.subscribe(recorder(calls, "B"));
    EXPECT_FALSE(channel.is_suspended());
    channel.publish(1);  // A suspends, B still runs in this publication
    EXPECT_TRUE(channel.is_suspended());
    // A publication made while suspended is dropped, not queued, so "2" never shows up after
    // resume.
    channel.publish(2);  // lost
    channel.resume();
    EXPECT_FALSE(channel.is_suspended());
    channel.publish(3);
    EXPECT_EQ(calls, (trace{"A1", "B1", "A3", "B3"}));
}

TEST(EventChannel, OnceSubscribersRunAfterTheOthersOnlyOnce) {
    GX_EVENT_CHANNEL<int> channel;
    trace calls;
    channel.subscribe_once(recorder(calls, "O"));
    channel.subscribe(recorder(calls, "A"));
    channel.publish(1);
    channel.publish(2);
    // O was subscribed first but runs after the regular subscriber A, and it is removed after one
    // call, so publication 2 reaches only A.
    EXPECT_EQ(calls, (trace{"A1", "O1", "A2"}));
    EXPECT_EQ(channel.once_subscription_count(), 0u);
}

TEST(EventChannel, ThrowingCallbackEndsThePublication) {
    GX_EVENT_CHANNEL<int> channel;
    trace calls;
    channel.subscribe(recorder(calls, "A"));
    channel.subscribe([](int) { throw std::runtime_error("stop"); });
    channel.subscribe(recorder(calls, "C"));
    EXPECT_THROW(channel.publish(1), std::runtime_error);
    // The exception leaves publish at once, so C is never called.
    EXPECT_EQ(calls, (trace{"A1"}));
}

TEST(EventChannel, EverySubscriberGetsTheSameArgumentObjects) {
    struct notice {
        int seen = 0;
    };
    GX_EVENT_CHANNEL<notice*, const std::string&> channel;
    std::vector<const std::string*> texts;
    for (int i = 0; i < 3; ++i) {
        channel.subscribe([&](notice* n, const std::string& s) {
            ++n->seen;
            texts.push_back(&s);
        });
    }
    notice n;
    const std::string text = "x";
    channel.publish(&n, text);
    EXPECT_EQ(n.seen, 3);
    // All three subscribers saw the address of text itself, so a const reference argument reaches
    // each of them as the same object.
    EXPECT_EQ(texts, (std::vector<const std::string*>{&text, &text, &text}));

    // A channel with no argument types publishes with an empty argument list.
    GX_EVENT_CHANNEL<> empty_channel;
    int count = 0;
    empty_channel.subscribe([&] { ++count; });
    empty_channel.publish();
    EXPECT_EQ(count, 1);
}

TEST(EventChannel, PublicationRunsInsideAnotherOnTheSameChannel) {
    GX_EVENT_CHANNEL<int> channel;
    trace calls;
    channel.subscribe([&](int v) {
        calls.push_back("A" + std::to_string(v));
        if (v == 1) channel.publish(2);
    });
    channel.subscribe(recorder(calls, "B"));
    channel.publish(1);
    // The nested publication of 2 runs to the end (A2, B2) before the outer one goes on to B with
    // its own argument 1.
    EXPECT_EQ(calls, (trace{"A1", "A2", "B2", "B1"}));
}

// The owner of a channel (here a unique_ptr) is dropped by one of the
// channel's own callbacks: the publication ends after that callback, without
// touching the freed channel, and later subscribers are not called.
TEST(EventChannel, CallbackThatDestroysTheChannelEndsThePublication) {
    enum class where { subscriber, once_subscriber, nested_publication };
    for (where w : {where::subscriber, where::once_subscriber, where::nested_publication}) {
        SCOPED_TRACE(static_cast<int>(w));
        trace calls;
        auto owner = std::make_unique<GX_EVENT_CHANNEL<int>>();
        GX_EVENT_CHANNEL<int>& channel = *owner;
        auto drop = [&](int v) {
            calls.push_back("drop" + std::to_string(v));
            owner.reset();
        };
        channel.subscribe(recorder(calls, "A"));
        if (w == where::subscriber) channel.subscribe(drop);
        if (w == where::once_subscriber) channel.subscribe_once(drop);
        if (w == where::nested_publication) {
            channel.subscribe([&](int v) {
                if (v == 1) channel.publish(2);
            });
            channel.subscribe_once(drop);
        }
        channel.subscribe(recorder(calls, "C"));
        channel.subscribe_once(recorder(calls, "O"));
        channel.publish(1);
        // The drop callback has freed the channel, so only owner is checked here and the channel
        // reference is no longer used.
        EXPECT_EQ(owner, nullptr);
        switch (w) {
            // Regular drop runs right after A, and neither C nor the once subscriber O is called
            // afterwards.
            case where::subscriber: EXPECT_EQ(calls, (trace{"A1", "drop1"})); break;
            // As a once subscriber, drop runs after the regular A and C, and O, which comes later
            // in the once list, is skipped.
            case where::once_subscriber: EXPECT_EQ(calls, (trace{"A1", "C1", "drop1"})); break;
            // The inner publication of 2 runs A2, the silent publisher and C2, then drop2 frees
            // the channel; the outer publication never reaches C1 or O.
            case where::nested_publication: EXPECT_EQ(calls, (trace{"A1", "A2", "C2", "drop2"})); break;
        }
    }
}

TEST(EventChannel, ChannelDestroyedByAThrowingCallbackIsFreedOnce) {
    auto owner = std::make_unique<GX_EVENT_CHANNEL<>>();
    owner->subscribe([&] {
        // The channel is freed while its own publish is on the stack, and the test expects the
        // exception to still come out of that publish.
        owner.reset();
        throw std::runtime_error("stop");
    });
    EXPECT_THROW(owner->publish(), std::runtime_error);
    EXPECT_EQ(owner, nullptr);
}

TEST(Pair, HoldsValuesAndReplacesOnlyTheSecond) {
    GX_PAIR<int32_t, double> values(3, 0.5);
    // set_second replaces only the second value; first keeps 3.
    values.set_second(1.5);
    EXPECT_EQ(values.first(), 3);
    EXPECT_EQ(values.second(), 1.5);

    // A shared object is held, not copied.
    auto shared = std::make_shared<std::string>("a");
    // The pair holds the same shared_ptr, so a change made through shared is seen through first().
    GX_PAIR<std::shared_ptr<std::string>, int32_t> held(shared, 10);
    *shared = "b";
    EXPECT_EQ(*held.first(), "b");
}

}  // namespace
