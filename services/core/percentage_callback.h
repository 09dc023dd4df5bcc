// percentage_callback.h -- the start-up progress texts ("10%" ... "100%") for the
// splash screen: a multicast callback, handlers called in the order added.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/subscription.h"

namespace Corvane::Runtime {

class PercentageCallback {
public:
    using Handler = std::function<void(const std::string&)>;
    // Keeps a handler added while it lives (or until the callback is cleared).
    using Subscription = engine::Subscription;

    [[nodiscard]] Subscription Add(Handler handler) {
        return _handlers.Subscribe(std::move(handler));
    }
    // Removes every handler.
    void Clear() { _handlers.Clear(); }
    bool HasHandlers() const { return _handlers.HandlerCount() != 0; }
    // Reports `text` to every handler when there is one.
    void Invoke(std::string_view text) const;

private:
    engine::Event<const std::string&> _handlers;
};

}  // namespace Corvane::Runtime
