// managed_resource.h -- something a behaviour destroys automatically when it exits.
#pragma once

namespace Ombrel::Util::ModularStateMachine {

class ManagedResource {
public:
    virtual ~ManagedResource() = default;
    // Undoes what the resource set up; called once, when its behaviour is cleaned.
    virtual void Destroy() = 0;
};

}  // namespace Ombrel::Util::ModularStateMachine
