// message_handler.h -- a behaviour's record of one handler it put on its machine.
#pragma once

#include <utility>

#include "engine/core/subscription.h"
#include "framework/msm/imsm.h"

namespace Ombrel::Util::ModularStateMachine {

class IMessageHandler {
public:
    virtual ~IMessageHandler() = default;
    // Takes the handler off the machine's list of its type; again is harmless.
    virtual void Remove(IMSM& machine) = 0;
};

template <typename T>
class MessageHandler final : public IMessageHandler {
public:
    // The registration on the machine (a callback has no identity of its own in C++); it
    // also goes if the record is dropped without Remove.
    explicit MessageHandler(engine::Subscription handler) : Handler(std::move(handler)) {}
    void Remove(IMSM&) override { Handler.Reset(); }

    engine::Subscription Handler;
};

}  // namespace Ombrel::Util::ModularStateMachine
