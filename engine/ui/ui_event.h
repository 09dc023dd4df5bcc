// ui_event.h -- a multicast event of UI widgets (click, value changed): listeners run
// synchronously in the order they were connected; Connect returns the engine's
// Subscription, which takes the listener off when it goes.
#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/subscription.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Connection = Subscription;

    UiEvent() = default;
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    [[nodiscard]] Connection Connect(Listener listener) {
        return _event.Subscribe(std::move(listener));
    }
    void RemoveAll() { _event.Clear(); }
    std::size_t Count() const { return _event.HandlerCount(); }

    // A listener may connect or disconnect listeners: new ones wait for the next call,
    // disconnected ones are not called again.
    void Invoke(Args... args) const { _event.Invoke(args...); }

private:
    Event<Args...> _event;
};

}  // namespace engine::ui
