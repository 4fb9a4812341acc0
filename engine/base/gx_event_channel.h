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
// called from (the new callback is called later in the same publication), may
// publish on it again (that publication runs inside the current one), and may
// suspend it (that takes effect from the next publication on). A callback may
// also destroy the channel, with its owner: the subscriber lists stay with the
// running publications until the last of them ends, and each ends right after
// that callback (the rule is in gx_lifetime.h). Channels are used on the main
// thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

// Refuses a callback that is empty (error should_never_happen naming the
// section): publishing would otherwise fail far from the mistake.
[[noreturn]] void gx_refuse_empty_callback(const char* section);

template <class... A>
class GX_EVENT_CHANNEL {
public:
    using callback_type = std::function<void(A...)>;

    GX_EVENT_CHANNEL() = default;
    GX_EVENT_CHANNEL(const GX_EVENT_CHANNEL&) = delete;
    GX_EVENT_CHANNEL& operator=(const GX_EVENT_CHANNEL&) = delete;
    ~GX_EVENT_CHANNEL() {
        if (lists_ == nullptr) return;
        if (lists_->publications > 0) {
            lists_->is_orphaned = true;  // the last running publication deletes them
        } else {
            delete lists_;
        }
    }

    // Appends a callback; no check for duplicates. An empty callback is
    // refused (error should_never_happen), here and in subscribe_once.
    void subscribe(callback_type callback) {
        if (!callback) gx_refuse_empty_callback("GX_EVENT_CHANNEL.subscribe: no callback");
        lists().subscriptions.push_back(std::move(callback));
    }

    // Adds a callback that the next publication calls once, after the others.
    void subscribe_once(callback_type callback) {
        if (!callback) gx_refuse_empty_callback("GX_EVENT_CHANNEL.subscribe_once: no callback");
        lists().once_subscriptions.push_back(std::move(callback));
    }

    // Calls every subscriber in order, then the once-subscribers (each removed
    // as it is called). Does nothing while suspended: the notice is lost.
    // An exception thrown by a callback ends the publication.
    template <class... P>
    void publish(P&&... arguments) {
        if (is_suspended_ || lists_ == nullptr) return;
        subscriber_lists& lists = *lists_;
        const holder held(lists);
        // The length is read again on every step: callbacks subscribed during
        // this publication are called in it too. A deque keeps its entries in
        // place while it grows, so the running callback stays where it is.
        for (std::size_t i = 0; i < lists.subscriptions.size(); ++i) {
            lists.subscriptions[i](arguments...);
            if (lists.is_orphaned) return;
        }
        while (!lists.once_subscriptions.empty()) {
            callback_type callback = std::move(lists.once_subscriptions.front());
            lists.once_subscriptions.pop_front();
            callback(arguments...);
            if (lists.is_orphaned) return;
        }
    }

    void suspend() { is_suspended_ = true; }
    void resume() { is_suspended_ = false; }
    bool is_suspended() const { return is_suspended_; }

    std::size_t subscription_count() const { return lists_ != nullptr ? lists_->subscriptions.size() : 0; }
    std::size_t once_subscription_count() const {
        return lists_ != nullptr ? lists_->once_subscriptions.size() : 0;
    }

private:
    // Owned by the channel, or, once the channel is gone, by the running
    // publications (counted without atomics: channels are main-thread only).
    struct subscriber_lists {
        std::deque<callback_type> subscriptions;
        std::deque<callback_type> once_subscriptions;
        int publications = 0;
        bool is_orphaned = false;
    };

    // Holds the lists for one publication; the last one out of an orphaned
    // channel frees them.
    class holder {
    public:
        explicit holder(subscriber_lists& lists) : lists_(lists) { ++lists_.publications; }
        holder(const holder&) = delete;
        holder& operator=(const holder&) = delete;
        ~holder() {
            if (--lists_.publications == 0 && lists_.is_orphaned) delete &lists_;
        }

    private:
        subscriber_lists& lists_;
    };

    // Made on the first subscription: most channels of a widget never get one.
    subscriber_lists& lists() {
        if (lists_ == nullptr) lists_ = new subscriber_lists();
        return *lists_;
    }

    subscriber_lists* lists_ = nullptr;
    bool is_suspended_ = false;
};
