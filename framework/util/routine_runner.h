// routine_runner.h -- the component on which the state machine and its behaviours
// start routines. It adds nothing to a component: it exists so the host is a named
// object of the scene whose routines end with it.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace Ombrel::Util {

class RoutineRunner : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Util.RoutineRunner";
};

}  // namespace Ombrel::Util
