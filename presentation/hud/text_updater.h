// text_updater.h -- keeps a text showing an observable value, for as long as the screen
// behaviour that manages it runs.
//
//   ManageResource(std::make_unique<TextUpdater<int>>(progress.Coins, *view.moneyText));
#pragma once

#include <functional>
#include <memory>
#include <string>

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
        : _text(&text), _observable(&observable), _func(std::move(func)) {
        text.SetText(_observable->ToString());
        std::weak_ptr<TextUpdater*> self = _self;
        _listener = _observable->Add([self](const T& v) {
            if (auto alive = self.lock())
                (*alive)->Show(v);
        });
    }
    // The observable may be gone by now (its record freed before the behaviour), so the
    // destructor never touches it: the listener it leaves behind does nothing.
    ~TextUpdater() override = default;
    TextUpdater(const TextUpdater&) = delete;
    TextUpdater& operator=(const TextUpdater&) = delete;

    // Called while the observable still lives (the behaviour's clean-up).
    void Destroy() override {
        if (_observable != nullptr)
            _observable->Remove(_listener);
        _observable = nullptr;
    }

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
    Util::Observable<T>* _observable;
    Formatter _func;
    typename Util::Observable<T>::ListenerId _listener = 0;
    std::shared_ptr<TextUpdater*> _self = std::make_shared<TextUpdater*>(this);
};

}  // namespace Ombrel::Controllers
