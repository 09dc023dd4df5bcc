// service_task.h -- the result of a game-services call that finishes later, on the
// main thread. Copies share one result; the first completion wins.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Runtime::Platform {

class ServiceTask {
public:
    enum class Status { Running, Succeeded, Failed };

    // A running task; its owner completes it with Succeed or Fail.
    ServiceTask();
    static ServiceTask Success();
    static ServiceTask Failure(std::string error);

    Status GetStatus() const { return _state->status; }
    bool IsDone() const { return _state->status != Status::Running; }
    bool IsFailed() const { return _state->status == Status::Failed; }
    // Why it failed; empty otherwise.
    const std::string& Error() const { return _state->error; }

    void Succeed() const;
    void Fail(std::string error) const;
    // Runs `then` once the task is done: at once when it already is.
    void Then(std::function<void(const ServiceTask&)> then) const;

private:
    struct State {
        Status status = Status::Running;
        std::string error;
        std::vector<std::function<void(const ServiceTask&)>> continuations;
    };
    void Finish(Status status, std::string error) const;
    std::shared_ptr<State> _state;
};

}  // namespace Corvane::Runtime::Platform
