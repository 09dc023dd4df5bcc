// event.h -- multicast events whose handlers run synchronously, in subscription order.
//
// Subscribing hands back a Subscription that removes the handler when it goes away, so a
// listener keeps one as a member and never has to unsubscribe by hand. Either side may die
// first: an event outliving its listeners skips nothing, a Subscription outliving its event
// does nothing when reset.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ombrel::Gameplay {

namespace detail {
struct EventSlots {
    virtual ~EventSlots() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventSlots> slots, std::uint64_t id)
        : _slots(std::move(slots)), _id(id) {}
    Subscription(Subscription&& other) noexcept
        : _slots(std::move(other._slots)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _slots = std::move(other._slots);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto slots = _slots.lock(); slots && _id != 0)
            slots->Remove(_id);
        _slots.reset();
        _id = 0;
    }
    bool IsActive() const { return _id != 0 && !_slots.expired(); }

private:
    std::weak_ptr<detail::EventSlots> _slots;
    std::uint64_t _id = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _slots(std::make_shared<Slots>()) {}
    // Listeners belong to one event: copies start empty.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++_slots->nextId;
        _slots->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return Subscription(_slots, id);
    }

    // Handlers added while this runs wait for the next call; handlers removed while it runs
    // are skipped if they have not been called yet.
    void Invoke(Args... args) const {
        if (_slots->handlers.empty())
            return;
        auto keep = _slots;  // a handler may destroy the event's owner
        auto snapshot = keep->handlers;
        for (auto& entry : snapshot) {
            if (!keep->Contains(entry.id))
                continue;
            (*entry.handler)(args...);
        }
    }

    std::size_t HandlerCount() const { return _slots->handlers.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct Slots final : detail::EventSlots {
        std::vector<Entry> handlers;
        std::uint64_t nextId = 0;
        void Remove(std::uint64_t id) override {
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                if (it->id == id) {
                    handlers.erase(it);
                    return;
                }
            }
        }
        bool Contains(std::uint64_t id) const {
            for (const auto& e : handlers) {
                if (e.id == id)
                    return true;
            }
            return false;
        }
    };
    std::shared_ptr<Slots> _slots;
};

}  // namespace Ombrel::Gameplay
