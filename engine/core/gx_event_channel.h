// gx_event_channel.h: GX_EVENT_CHANNEL, the engine's publish/subscribe channel.
//
// A channel keeps its subscribers in subscription order and calls each of them
// on every publication with the same arguments. A callback may stand more than
// once (it is then called once per entry); there is no unsubscribe, so the
// channel owns its callbacks, and whatever they capture, for its whole life.
// A callback that captures a raw pointer must not outlive its target: capture
// a weak_ptr for channels that live longer than the subscriber.
//
// Publishing is reentrant-safe: a callback may subscribe to the channel it is
// called from (the new callback is called later in the same publication), and
// may suspend it (that takes effect from the next publication on).
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

template <class... A>
class GX_EVENT_CHANNEL {
public:
    using callback_type = std::function<void(A...)>;

    GX_EVENT_CHANNEL() = default;
    GX_EVENT_CHANNEL(const GX_EVENT_CHANNEL&) = delete;
    GX_EVENT_CHANNEL& operator=(const GX_EVENT_CHANNEL&) = delete;

    // Appends a callback; no check for duplicates.
    void subscribe(callback_type callback) { subscriptions_.push_back(std::move(callback)); }

    // Adds a callback that the next publication calls once, after the others.
    void subscribe_once(callback_type callback) { once_subscriptions_.push_back(std::move(callback)); }

    // Calls every subscriber in order, then the once-subscribers (each removed
    // as it is called). Does nothing while suspended: the notice is lost.
    // An exception thrown by a callback ends the publication.
    template <class... P>
    void publish(P&&... arguments) {
        if (is_suspended_) return;
        // The length is read again on every step: callbacks subscribed during
        // this publication are called in it too. The deque keeps the entries
        // in place while it grows; the copy keeps the callable alive even if
        // the callback replaces what it captured.
        for (std::size_t i = 0; i < subscriptions_.size(); ++i) {
            callback_type callback = subscriptions_[i];
            callback(arguments...);
        }
        while (!once_subscriptions_.empty()) {
            callback_type callback = std::move(once_subscriptions_.front());
            once_subscriptions_.pop_front();
            callback(arguments...);
        }
    }

    void suspend() { is_suspended_ = true; }
    void resume() { is_suspended_ = false; }
    bool is_suspended() const { return is_suspended_; }

    std::size_t subscription_count() const { return subscriptions_.size(); }
    std::size_t once_subscription_count() const { return once_subscriptions_.size(); }

private:
    std::deque<callback_type> subscriptions_;
    std::deque<callback_type> once_subscriptions_;
    bool is_suspended_ = false;
};
