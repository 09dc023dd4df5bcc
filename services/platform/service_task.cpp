// service_task.cpp -- completion and continuations of a service task.
#include "services/platform/service_task.h"

#include <utility>

namespace Corvane::Runtime::Platform {

// A new task starts as Running with its own state; copying it copies only the pointer.
ServiceTask::ServiceTask() : _state(std::make_shared<State>()) {}

ServiceTask ServiceTask::Success() {
    ServiceTask task;
    task.Succeed();
    return task;
}

ServiceTask ServiceTask::Failure(std::string error) {
    ServiceTask task;
    task.Fail(std::move(error));
    return task;
}

void ServiceTask::Succeed() const {
    Finish(Status::Succeeded, {});
}

void ServiceTask::Fail(std::string error) const {
    Finish(Status::Failed, std::move(error));
}

void ServiceTask::Then(std::function<void(const ServiceTask&)> then) const {
    if (IsDone()) {
        then(*this);
        return;
    }
    _state->continuations.push_back(std::move(then));
}

void ServiceTask::Finish(Status status, std::string error) const {
    if (IsDone()) {
        return;
    }
    // Status and error are set before any continuation runs, so a Then called from inside one
    // finds the task done and runs at once.
    _state->status = status;
    _state->error = std::move(error);
    // Continuations may add more; keep this state alive and run them in order.
    const std::shared_ptr<State> keep = _state;
    // The list is moved to a local, so the loop does not walk a member that a continuation could
    // reach, and whatever the callbacks captured is freed when Finish returns.
    auto continuations = std::move(keep->continuations);
    keep->continuations.clear();
    for (auto& continuation : continuations) {
        continuation(*this);
    }
}

}  // namespace Corvane::Runtime::Platform
