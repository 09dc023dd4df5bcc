// subscription.h -- the handle a subscriber keeps: its handler goes when the handle goes.
//
// Events, UI callbacks, messages and observable values all hand one out, so a listener keeps
// it as a member and never unsubscribes by hand. Either side may die first: a handle that
// outlives its source does nothing when reset.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// A list a Subscription can take its handler out of. Ids are never 0 and never reused
// within one source.
class SubscriptionSource {
public:
    virtual ~SubscriptionSource() = default;
    // An unknown id does nothing.
    virtual void Unsubscribe(std::uint64_t id) = 0;
    virtual bool IsSubscribed(std::uint64_t id) const = 0;
};

// Move-only. Default-constructed and moved-from handles hold nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<SubscriptionSource> source, std::uint64_t id);
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now; again, or after the source died, does nothing.
    void Reset();
    // False once reset, once the source is gone, or once the source dropped the handler.
    bool IsActive() const;

private:
    std::weak_ptr<SubscriptionSource> _source;
    std::uint64_t _id = 0;
};

}  // namespace engine
