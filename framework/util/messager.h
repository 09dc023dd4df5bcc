// messager.h -- typed messages between scene objects that live outside the state
// machine (a bullet announcing itself to the match controller). The same rules as the
// machine's messages; a handler stays while the subscription it came with lives, so an
// object keeps that as a member and its handler goes with it.
#pragma once

#include <string_view>

#include "engine/core/subscription.h"
#include "framework/util/message_hub.h"
#include "framework/util/singleton.h"

namespace Ombrel::Util {

class Messager : public Singleton<Messager> {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.Messager";

    template <typename T>
    [[nodiscard]] engine::Subscription AddMessageHandler(MessageHub::Handler<T> handler) {
        return _messageHandlers.Subscribe<T>(std::move(handler));
    }
    // The same as resetting the subscription; again does nothing.
    template <typename T>
    void RemoveMessageHandler(engine::Subscription& subscription) {
        subscription.Reset();
    }
    template <typename T>
    void SendMessage(const T& message) const {
        _messageHandlers.Send<T>(message);
    }

private:
    MessageHub _messageHandlers;
};

}  // namespace Ombrel::Util
