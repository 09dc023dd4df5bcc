// data_scope.h -- publishes one shared T for as long as its state lasts: the
// parameter for T when the change passed one, else a fresh T.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "framework/msm/state_behavior.h"

namespace Ombrel::Util::ModularStateMachine {

template <typename T>
class DataScope : public StateBehavior<> {
    static_assert(std::is_same_v<DataRefOf<T>, std::shared_ptr<T>>,
                  "DataScope shares plain objects, not scene components");
    static_assert(std::is_default_constructible_v<T>);

public:
    static std::string QualifiedName() {
        return "Ombrel.Util.ModularStateMachine.DataScope<" + QualifiedNameOf<T>() + ">";
    }

    void Enter() override {
        if (HasParam<T>()) {
            Set<T>(GetParam<T>());
        } else {
            Set<T>(std::make_shared<T>());
        }
    }
};

}  // namespace Ombrel::Util::ModularStateMachine
