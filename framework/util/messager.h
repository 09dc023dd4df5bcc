// messager.h -- typed messages between scene objects that live outside the state
// machine (a bullet announcing itself to the match controller). The same rules as the
// machine's messages; whoever adds a handler removes it when it is destroyed.
#pragma once

#include <string_view>

#include "framework/util/message_hub.h"
#include "framework/util/singleton.h"

namespace Ombrel::Util {

class Messager : public Singleton<Messager> {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.Messager";

    template <typename T>
    HandlerId AddMessageHandler(MessageHub::Handler<T> handler) {
        return _messageHandlers.Add<T>(std::move(handler));
    }
    template <typename T>
    void RemoveMessageHandler(HandlerId id) {
        _messageHandlers.Remove<T>(id);
    }
    template <typename T>
    void SendMessage(const T& message) const {
        _messageHandlers.Send<T>(message);
    }

private:
    MessageHub _messageHandlers;
};

}  // namespace Ombrel::Util
