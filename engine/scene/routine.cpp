// routine.cpp -- routine waits, the trampoline that resumes chains of routines without
// recursion, and stopping.
#include "engine/scene/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// Timed waits resume when the clock is this close to their end (sums of frame times
// drift by far less; a wait of 0.5 s at 0.1 s frames ends after exactly five frames).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Wait Wait::Until(std::function<bool()> condition) {
    Wait w(Kind::Until, 0.0f);
    w._condition = std::move(condition);
    return w;
}

Wait Wait::While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}

void Routine::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type> self) {
    // The wait is only recorded here; ResumeFrame or ResumeFixedStep later decides when this frame
    // goes on.
    self.promise().record->Suspend(self, wait);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(
    const RoutineHandle& other) {
    return WaitAwaiter{other.Completion()};
}

// Makes the awaited child the record's leaf without resuming it. Control returns to the loop in
// Drive, which sees childPending and resumes the child, so a deep chain does not grow the call
// stack.
void ChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> self) {
    detail::RoutineRecord* record = self.promise().record;
    child._handle.promise().parent = self;
    child._handle.promise().record = record;
    record->leaf = child._handle;
    record->childPending = true;
}

bool RoutineHandle::IsRunning() const {
    return _state && _state->running;
}

void RoutineHandle::Stop() {
    // Finish clears the state's record pointer, so a handle kept past the routine's end finds null
    // here, not a freed record.
    if (_state && _state->record)
        _state->record->scheduler->Stop(*_state->record);
}

Wait RoutineHandle::Completion() const {
    // The condition shares ownership of the state, so it can outlast the handle and the record. An
    // empty handle counts as complete.
    std::shared_ptr<detail::RoutineState> state = _state;
    return Wait::Until([state] { return !state || !state->running; });
}

namespace detail {

void RoutineRecord::Suspend(Frame self, const Wait& wait) {
    const Time& time = scheduler->GetScene().GetTime();
    leaf = self;
    waiting = true;
    kind = wait.GetKind();
    // Between frames a wait belongs to the frame just finished, so the next one resumes it.
    frame = scheduler->GetScene().InFrame() ? time.FrameCount() : time.FrameCount() - 1;
    // A wait recorded at step count 7 resumes once the count reads 8 or more.
    fixedStep = time.FixedStepCount();
    condition = nullptr;
    switch (kind) {
        case Wait::Kind::Seconds:
            // The deadline is absolute: 0.5 s asked for at 2.0 s gives 2.5, compared in Ready with
            // the same scaled clock.
            until = time.ScaledTimePrecise() + wait.Duration();
            break;
        case Wait::Kind::RealSeconds:
            until = time.UnscaledTimePrecise() + wait.Duration();
            break;
        case Wait::Kind::Until:
            condition = wait.Condition();
            break;
        case Wait::Kind::NextFrame:
        case Wait::Kind::FixedStep:
            break;
    }
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine::promise_type* promise,
                                      RoutineRecord::Frame frame) {
    auto record = std::make_unique<RoutineRecord>();
    record->scheduler = this;
    record->host = Handle<Component>(&host);
    record->root = frame;
    record->leaf = frame;
    record->state = std::make_shared<RoutineState>();
    record->state->record = record.get();
    promise->record = record.get();
    // The record is on the heap, so this reference stays valid if the routine starts others and
    // _records grows.
    RoutineRecord& ref = *record;
    RoutineHandle handle(ref.state);
    _records.push_back(std::move(record));
    ++host._routineCount;
    Drive(ref);
    return handle;
}

// Resumes the innermost frame until the chain waits, ends, throws or is stopped. When a child
// ends, its parent continues in the same loop, without waiting for another frame. While driving is
// set, Stop only leaves a request, and Finish runs after the loop, when none of the chain's frames
// is executing.
void RoutineScheduler::Drive(RoutineRecord& r) {
    r.driving = true;
    while (!r.stopRequested) {
        r.waiting = false;
        RoutineRecord::Frame leaf = r.leaf;
        leaf.resume();
        if (r.stopRequested)
            break;
        // The leaf is now the child, so go round and start it. Without this check the parent,
        // suspended but not done, would be taken for one that waits.
        if (r.childPending) {
            r.childPending = false;
            continue;
        }
        if (!leaf.done())
            break;  // suspended on a wait
        // An exception ends the whole chain: the parents of a failed child are not resumed and
        // cannot catch it.
        if (std::exception_ptr error = leaf.promise().exception) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log::Exception("Routine stopped by an exception: " + what);
            r.stopRequested = true;
            break;
        }
        RoutineRecord::Frame parent = leaf.promise().parent;
        if (!parent)
            break;  // the root ended
        r.leaf = parent;
    }
    r.driving = false;
    if (r.stopRequested || r.root.done())
        Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord& r) {
    if (r.done)
        return;
    // Set before the frames are destroyed, so a Stop called from the destructor of a routine's
    // local returns early.
    r.done = true;
    r.waiting = false;
    r.state->running = false;
    r.state->record = nullptr;
    r.condition = nullptr;
    // The host may be gone by now, in which case there is no count to lower.
    if (Component* host = r.host.Get())
        --host->_routineCount;
    // The record stays in the list until Compact, so the index loops over _records are not
    // disturbed.
    _hasFinished = true;
    // Destroying the root frame destroys the chain of awaited children with it.
    RoutineRecord::Frame root = std::exchange(r.root, {});
    r.leaf = {};
    if (root)
        root.destroy();
}

void RoutineScheduler::Stop(RoutineRecord& r) {
    if (r.done)
        return;
    r.stopRequested = true;
    // A routine that stops itself is still executing, and its frame cannot be destroyed under it.
    // Drive finishes it once it next suspends or ends.
    if (!r.driving)
        Finish(r);
}

void RoutineScheduler::StopAllOf(Component& host) {
    if (host._routineCount == 0)
        return;
    Handle<Component> target(&host);
    // Goes by index and reads the size each time, because destroying a frame runs destructors that
    // may start routines and grow _records.
    for (std::size_t i = 0; i < _records.size(); ++i) {
        RoutineRecord& r = *_records[i];
        if (!r.done && r.host == target)
            Stop(r);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < _records.size(); ++i)
        Stop(*_records[i]);
}

bool RoutineScheduler::Ready(const RoutineRecord& r) const {
    const Time& time = _scene.GetTime();
    // A wait never resumes in the frame it is counted to: one recorded for frame 10 is tested from
    // frame 11 on, so even a wait of zero seconds takes a frame.
    if (time.FrameCount() <= r.frame)
        return false;
    switch (r.kind) {
        case Wait::Kind::NextFrame:
            return true;
        case Wait::Kind::Seconds:
            return time.ScaledTimePrecise() + kTimeTolerance >= r.until;
        case Wait::Kind::RealSeconds:
            return time.UnscaledTimePrecise() + kTimeTolerance >= r.until;
        case Wait::Kind::Until:
            return !r.condition || r.condition();
        case Wait::Kind::FixedStep:
            // These are left to ResumeFixedStep.
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeFrame() {
    // Taken once, so routines started during this pass, which have already run to their first
    // wait, are left for a later pass.
    std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *_records[i];
        if (r.done || !r.waiting || r.driving)
            continue;
        if (Ready(r))
            Drive(r);
    }
}

void RoutineScheduler::ResumeFixedStep() {
    const std::int64_t step = _scene.GetTime().FixedStepCount();
    std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *_records[i];
        if (r.done || !r.waiting || r.driving || r.kind != Wait::Kind::FixedStep)
            continue;
        if (step > r.fixedStep)
            Drive(r);
    }
}

void RoutineScheduler::Compact() {
    if (!_hasFinished)
        return;
    _hasFinished = false;
    // This frees records, so it must not run inside Drive or a loop over _records.
    std::erase_if(_records, [](const std::unique_ptr<RoutineRecord>& r) { return r->done; });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->done; }));
}

}  // namespace detail
}  // namespace engine
