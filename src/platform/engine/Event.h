// A multicast event: listeners run in join order, and a listener may join or leave while the event
// is being raised (a droplet that goes back to the pool inside a handler leaves several events).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Identifies one joined listener; an empty token (id 0) is ignored by Leave.
struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Join(Handler handler) {
        auto entry = std::make_unique<Entry>();
        entry->id = ++lastId;
        entry->handler = std::move(handler);
        entries.push_back(std::move(entry));
        return EventToken{lastId};
    }

    template <class T>
    EventToken Join(T* target, void (T::*method)(Args...)) {
        return Join([target, method](Args... args) { (target->*method)(args...); });
    }

    // Leaves and clears the token; leaving twice is harmless.
    void Leave(EventToken& token) {
        if (!token) {
            return;
        }
        for (auto& entry : entries) {
            if (entry->id == token.id && entry->isAlive) {
                entry->isAlive = false;
                hasDeadEntries = true;
                break;
            }
        }
        token = {};
        Compact();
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
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : entries) {
            count += entry->isAlive ? 1 : 0;
        }
        return count;
    }

    void Clear() {
        for (auto& entry : entries) {
            entry->isAlive = false;
        }
        hasDeadEntries = true;
        Compact();
    }

private:
    struct Entry {
        std::uint64_t id = 0;
        Handler handler;
        bool isAlive = true;
    };

    void Compact() {
        if (raiseDepth > 0 || !hasDeadEntries) {
            return;
        }
        std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->isAlive; });
        hasDeadEntries = false;
    }

    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t lastId = 0;
    int raiseDepth = 0;
    bool hasDeadEntries = false;
};
