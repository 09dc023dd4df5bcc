// event.h -- multicast events whose handlers run synchronously, in subscription order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/subscription.h"

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _slots(std::make_shared<Slots>()) {}
    // Handlers belong to one event: copies start empty, and assigning keeps this one's.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t id = ++_slots->nextId;
        _slots->entries.push_back(std::make_shared<Entry>(Entry{id, std::move(handler), true}));
        return Subscription(_slots, id);
    }

    // Handlers added while this runs wait for the next call; handlers removed while it runs
    // are skipped if they have not been called yet (their owner may be gone).
    void Invoke(Args... args) const {
        if (_slots->entries.empty())
            return;
        auto keep = _slots;  // a handler may destroy the event's owner
        const auto snapshot = keep->entries;
        for (const auto& entry : snapshot) {
            if (entry->live)
                entry->handler(args...);
        }
    }

    std::size_t HandlerCount() const { return _slots->entries.size(); }
    // Drops every handler; their subscriptions become inactive.
    void Clear() {
        for (auto& entry : _slots->entries)
            entry->live = false;
        _slots->entries.clear();
    }

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
        bool live;
    };
    struct Slots final : SubscriptionSource {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 0;
        void Unsubscribe(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->live = false;
                    entries.erase(it);  // the snapshot of a running Invoke keeps it alive
                    return;
                }
            }
        }
        bool IsSubscribed(std::uint64_t id) const override {
            for (const auto& entry : entries) {
                if (entry->id == id)
                    return true;
            }
            return false;
        }
    };
    std::shared_ptr<Slots> _slots;
};

}  // namespace engine
