// One listener's place in an Event, held by whoever made it: it leaves the event when it is
// destroyed or Leave is called, in constant time. It may outlive the event: the event lets go of
// it when it goes (or is cleared), and leaving then does nothing.
#pragma once

class Subscription {
public:
    class Host;
    // The part of an event's entry that a subscription sees.
    struct Link {
        Host* host = nullptr;
        Subscription* owner = nullptr;  // null for a listener joined for the event's whole life
        bool isAlive = true;
    };
    // What a subscription needs of its event: to mark its entry gone.
    class Host {
    public:
        virtual void Drop(Link& link) = 0;

    protected:
        ~Host() = default;
    };

    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : link(other.link) {
        other.link = nullptr;
        if (link != nullptr) {
            link->owner = this;
        }
    }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Leave();
            link = other.link;
            other.link = nullptr;
            if (link != nullptr) {
                link->owner = this;
            }
        }
        return *this;
    }
    ~Subscription() { Leave(); }

    // Leaves the event; leaving twice, or after the event is gone, is harmless.
    void Leave() {
        if (link != nullptr) {
            Link* leaving = link;
            link = nullptr;
            leaving->owner = nullptr;
            leaving->host->Drop(*leaving);
        }
    }
    bool IsJoined() const { return link != nullptr; }
    // Whether this is a place in the given event.
    bool IsIn(const Host& host) const { return link != nullptr && link->host == &host; }

private:
    template <class... Args>
    friend class Event;
    explicit Subscription(Link& joined) : link(&joined) { link->owner = this; }
    // The event is going or cleared: the place is gone without a leave.
    void Forget() { link = nullptr; }

    Link* link = nullptr;
};
