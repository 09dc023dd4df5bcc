// text_updater.h -- keeps a text showing an observable value, for as long as the screen
// behaviour that manages it runs.
//
//   ManageResource(std::make_unique<TextUpdater<int>>(progress.Coins, *view.moneyText));
#pragma once

#include <functional>
#include <string>

#include "engine/core/subscription.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "framework/msm/managed_resource.h"
#include "framework/util/observable.h"

namespace Ombrel::Controllers {

template <typename T>
class TextUpdater final : public Util::ModularStateMachine::ManagedResource {
public:
    using Formatter = std::function<std::string(const T&)>;

    TextUpdater(Util::Observable<T>& observable, engine::ui::Text& text, Formatter func = {})
        : _text(&text), _func(std::move(func)) {
        text.SetText(observable.ToString());
        _listener = observable.Subscribe([this](const T& v) { Show(v); });
    }
    // The observable may be gone by now (its record freed before the behaviour): the
    // subscription knows and does nothing.
    ~TextUpdater() override = default;
    TextUpdater(const TextUpdater&) = delete;
    TextUpdater& operator=(const TextUpdater&) = delete;

    void Destroy() override { _listener.Reset(); }

private:
    void Show(const T& v) {
        engine::ui::Text* text = _text.Get();
        if (text == nullptr)
            return;  // the view went first
        if (_func) {
            text->SetText(_func(v));
        } else {
            Util::Observable<T> shown(v);
            text->SetText(shown.ToString());
        }
    }

    engine::Handle<engine::ui::Text> _text;
    Formatter _func;
    engine::Subscription _listener;  // last: goes before what Show reads
};

}  // namespace Ombrel::Controllers
