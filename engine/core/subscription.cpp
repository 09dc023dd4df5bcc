// subscription.cpp -- releasing a handler through a weak link to its source.
#include "engine/core/subscription.h"

#include <utility>

namespace engine {

Subscription::Subscription(std::weak_ptr<SubscriptionSource> source, std::uint64_t id)
    : _source(std::move(source)), _id(id) {}

Subscription::Subscription(Subscription&& other) noexcept
    : _source(std::move(other._source)), _id(std::exchange(other._id, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        _source = std::move(other._source);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void Subscription::Reset() {
    // Cleared before the call: Unsubscribe may drop the last owner of a handler that
    // holds this very handle.
    auto source = std::exchange(_source, {}).lock();
    const std::uint64_t id = std::exchange(_id, 0);
    if (source && id != 0)
        source->Unsubscribe(id);
}

bool Subscription::IsActive() const {
    if (_id == 0)
        return false;
    auto source = _source.lock();
    return source && source->IsSubscribed(_id);
}

}  // namespace engine
