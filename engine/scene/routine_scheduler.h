// routine_scheduler.h -- internal: the running routines of one scene and when each
// resumes. Included only by the scene module and its tests.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"

namespace engine {
class Scene;
class Component;
}  // namespace engine

namespace engine::detail {

class RoutineScheduler;

struct RoutineState {
    RoutineRecord* record = nullptr;
    bool running = true;
};

struct RoutineRecord {
    using Frame = std::coroutine_handle<Routine::promise_type>;

    RoutineScheduler* scheduler = nullptr;
    Handle<Component> host;
    Frame root;
    Frame leaf;  // innermost routine of the chain, the one that is suspended
    std::shared_ptr<RoutineState> state;

    // The current wait.
    Wait::Kind kind = Wait::Kind::NextFrame;
    bool waiting = false;
    bool childPending = false;  // a child was just awaited: run it now
    double until = 0.0;
    std::int64_t frame = 0;
    std::int64_t fixedStep = 0;
    std::function<bool()> condition;

    bool driving = false;  // inside resume(): never destroy the frame now
    bool stopRequested = false;
    bool done = false;

    void Suspend(Frame self, const Wait& wait);
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Scene& scene) : _scene(scene) {}
    ~RoutineScheduler();

    RoutineHandle Start(Component& host, Routine::promise_type* promise,
                        RoutineRecord::Frame frame);
    void Stop(RoutineRecord& record);
    void StopAllOf(Component& host);
    void StopAll();
    void ResumeFrame();
    void ResumeFixedStep();
    void Compact();
    std::size_t RunningCount() const;
    Scene& GetScene() const { return _scene; }

private:
    void Drive(RoutineRecord& record);
    void Finish(RoutineRecord& record);
    bool Ready(const RoutineRecord& record) const;

    Scene& _scene;
    std::vector<std::unique_ptr<RoutineRecord>> _records;
    bool _hasFinished = false;
};

}  // namespace engine::detail
