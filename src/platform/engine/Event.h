// A multicast event: listeners run in join order, and a listener may join or leave while the event
// is being raised (a droplet that goes back to the pool inside a handler leaves several events).
// A listener joins for the event's whole life (Join), or through a Subscription that leaves when it
// is destroyed (Subscribe; Component::Listen keeps one until the component is disabled). Leaving
// takes constant time: the entry is marked, and the list is compacted once half of it is gone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Subscription.h"

template <class... Args>
class Event final : public Subscription::Host {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { ForgetAll(); }

    // Joins for as long as the event lives (or until Clear).
    void Join(Handler handler) { Add(std::move(handler)); }
    template <class T>
    void Join(T* target, void (T::*method)(Args...)) {
        Join(Bind(target, method));
    }

    // Joins until the returned subscription leaves or is destroyed.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return Subscription(Add(std::move(handler)));
    }
    template <class T>
    [[nodiscard]] Subscription Subscribe(T* target, void (T::*method)(Args...)) {
        return Subscribe(Bind(target, method));
    }

    // Runs the listeners that were joined when the raise began and have not left since.
    void Raise(Args... args) {
        const std::size_t count = entries.size();
        ++raiseDepth;
        for (std::size_t i = 0; i < count; ++i) {
            // Entries are heap-held, so one that joins during the raise cannot move this one.
            Entry* entry = entries[i].get();
            if (entry->isAlive) {
                entry->handler(args...);
            }
        }
        --raiseDepth;
        CompactIfWorthIt();
    }

    std::size_t ListenerCount() const { return entries.size() - deadCount; }

    // Every listener leaves; their subscriptions are let go.
    void Clear() {
        ForgetAll();
        CompactIfWorthIt();
    }

private:
    struct Entry : Subscription::Link {
        Handler handler;
    };

    template <class T>
    static Handler Bind(T* target, void (T::*method)(Args...)) {
        return [target, method](Args... args) { (target->*method)(args...); };
    }

    Entry& Add(Handler handler) {
        auto entry = std::make_unique<Entry>();
        entry->host = this;
        entry->handler = std::move(handler);
        entries.push_back(std::move(entry));
        return *entries.back();
    }

    void Drop(Subscription::Link& link) override {
        if (link.isAlive) {
            link.isAlive = false;
            ++deadCount;
            CompactIfWorthIt();
        }
    }

    void ForgetAll() {
        for (auto& entry : entries) {
            if (entry->owner != nullptr) {
                entry->owner->Forget();
                entry->owner = nullptr;
            }
            if (entry->isAlive) {
                entry->isAlive = false;
                ++deadCount;
            }
        }
    }

    // Dead entries are swept once they are half the list, and never during a raise: each leave
    // costs a constant share of the sweeps.
    void CompactIfWorthIt() {
        if (raiseDepth > 0 || deadCount == 0 || deadCount * 2 < entries.size()) {
            return;
        }
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->isAlive; });
        deadCount = 0;
    }

    std::vector<std::unique_ptr<Entry>> entries;
    std::size_t deadCount = 0;
    int raiseDepth = 0;
};
