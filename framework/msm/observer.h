// observer.h -- a listener on an Observable that goes away with its behaviour.
#pragma once

#include <utility>

#include "engine/core/subscription.h"
#include "framework/msm/managed_resource.h"
#include "framework/util/observable.h"

namespace Ombrel::Util::ModularStateMachine {

// Either the observable or the observer may go first.
template <typename T>
class Observer final : public ManagedResource {
public:
    Observer(Observable<T>& observable, typename Observable<T>::Callback listener)
        : _listener(observable.Subscribe(std::move(listener))) {}

    // Takes the listener off the observable; again does nothing.
    void Destroy() override { _listener.Reset(); }

private:
    engine::Subscription _listener;
};

}  // namespace Ombrel::Util::ModularStateMachine
