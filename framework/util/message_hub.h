// message_hub.h -- typed message lists shared by the state machine and Messager.
//
// A message reaches every handler registered for exactly its type, in registration
// order, synchronously. Dispatch walks a snapshot of the list, so handlers added or
// removed by a handler take effect from the next message on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/subscription.h"

namespace Ombrel::Util {

// Identifies one registration: a callback added twice has two ids, and removing an
// id takes out exactly that registration. 0 is never handed out.
using HandlerId = std::uint64_t;

class MessageHub {
public:
    template <typename T>
    using Handler = std::function<void(const T&)>;

    // Stays until removed by id.
    template <typename T>
    HandlerId Add(Handler<T> handler) {
        return AddErased(typeid(T), [h = std::move(handler)](const void* message) {
            h(*static_cast<const T*>(message));
        });
    }
    // Stays while the subscription lives.
    template <typename T>
    [[nodiscard]] engine::Subscription Subscribe(Handler<T> handler) {
        return Adopt<T>(Add<T>(std::move(handler)));
    }
    // Hands the registration `id` to a subscription, which removes it when it goes.
    template <typename T>
    [[nodiscard]] engine::Subscription Adopt(HandlerId id) {
        return AdoptErased(typeid(T), id);
    }
    // Unknown ids and types do nothing.
    template <typename T>
    void Remove(HandlerId id) {
        RemoveErased(typeid(T), id);
    }
    // No handler: nothing happens; the message is not kept.
    template <typename T>
    void Send(const T& message) const {
        Dispatch(typeid(T), &message);
    }
    template <typename T>
    std::size_t Count() const {
        return CountErased(typeid(T));
    }
    void Clear() { _lists.clear(); }

private:
    using Erased = std::function<void(const void*)>;
    struct Entry {
        HandlerId id;
        std::shared_ptr<const Erased> call;
    };
    struct List final : engine::SubscriptionSource {
        std::vector<Entry> entries;
        void Unsubscribe(HandlerId id) override;
        bool IsSubscribed(HandlerId id) const override;
    };

    HandlerId AddErased(std::type_index type, Erased call);
    void RemoveErased(std::type_index type, HandlerId id);
    engine::Subscription AdoptErased(std::type_index type, HandlerId id);
    void Dispatch(std::type_index type, const void* message) const;
    std::size_t CountErased(std::type_index type) const;

    // Shared so that subscriptions can reach them, and see when they are gone.
    std::unordered_map<std::type_index, std::shared_ptr<List>> _lists;
    HandlerId _lastId = 0;
};

}  // namespace Ombrel::Util
