// message_handler.h -- a behaviour's record of one handler it put on its machine.
#pragma once

#include "framework/msm/imsm.h"
#include "framework/util/message_hub.h"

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
    // The registration on the machine (a callback has no identity of its own in C++).
    explicit MessageHandler(HandlerId handler) : Handler(handler) {}
    void Remove(IMSM& machine) override { machine.RemoveMessageHandler<T>(Handler); }

    HandlerId Handler;
};

}  // namespace Ombrel::Util::ModularStateMachine
