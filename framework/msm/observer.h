// observer.h -- a listener on an Observable that goes away with its behaviour.
#pragma once

#include <utility>

#include "framework/msm/managed_resource.h"
#include "framework/util/observable.h"

namespace Ombrel::Util::ModularStateMachine {

// The observable must outlive the observer, or the observer must be destroyed first
// (as a managed resource it is, when its behaviour exits).
template <typename T>
class Observer final : public ManagedResource {
public:
    Observer(Observable<T>& observable, typename Observable<T>::Callback listener)
        : _observable(&observable), _listener(observable.Add(std::move(listener))) {}
    ~Observer() override { Destroy(); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    // Takes the listener off the observable; again does nothing.
    void Destroy() override {
        if (_observable)
            _observable->Remove(_listener);
        _observable = nullptr;
    }

private:
    Observable<T>* _observable;
    typename Observable<T>::ListenerId _listener;
};

}  // namespace Ombrel::Util::ModularStateMachine
