// subscription.h -- the handle a subscriber keeps: its handler goes when the handle goes.
//
// Events, UI callbacks, messages and observable values all hand one out, so a listener keeps
// it as a member and never unsubscribes by hand. Either side may die first: a handle that
// outlives its source does nothing when reset.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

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
    Subscription(std::weak_ptr<SubscriptionSource> source, std::uint64_t id)
        : _source(std::move(source)), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _source(std::move(other._source)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _source = std::move(other._source);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the handler now; again, or after the source died, does nothing.
    void Reset() {
        // Cleared before the call: unsubscribing may free a handler that owns this handle.
        auto source = std::exchange(_source, {}).lock();
        const std::uint64_t id = std::exchange(_id, 0);
        if (source && id != 0)
            source->Unsubscribe(id);
    }
    // False once reset, once the source is gone, or once the source dropped the handler.
    bool IsActive() const {
        if (_id == 0)
            return false;
        auto source = _source.lock();
        return source && source->IsSubscribed(_id);
    }

private:
    std::weak_ptr<SubscriptionSource> _source;
    std::uint64_t _id = 0;
};

}  // namespace engine
