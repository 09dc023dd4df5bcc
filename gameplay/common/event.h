// event.h -- the match's events are the engine's: handlers run synchronously, in
// subscription order, and a Subscription removes its handler when it goes.
#pragma once

#include "engine/core/event.h"
#include "engine/core/subscription.h"

namespace Ombrel::Gameplay {

template <typename... Args>
using Event = engine::Event<Args...>;
using Subscription = engine::Subscription;

}  // namespace Ombrel::Gameplay
