// Routines: every wait kind under time scales 0, 0.5 and 1, stopping, hosts, chains.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Routines are coroutines started on a host component and resumed by the scene as AdvanceFrame
// moves time on in 0.1 s steps. A Fixture supplies one scene with one host, and the small
// coroutines report progress through shared counters or string lists that both they and the test
// own. Tests count frames to see when a wait ends, and watch shared_ptr use counts to see when a
// stopped coroutine has released what it held.
constexpr double kFrame = 0.1;

class Host : public Component {};

// Members are initialised in order of declaration, so scene must stay above host, which is created
// inside it.
struct Fixture {
    Scene scene;
    Host& host = scene.CreateObject("host").AddComponent<Host>();
};

// Parameters are taken by value because a coroutine keeps its own copies across suspension; a
// reference could dangle once the caller has returned.
Routine WaitThenMark(Wait wait, std::shared_ptr<int> marks) {
    co_await wait;
    ++*marks;
}

// Frames (0.1 s each) after which the wait has ended, or -1 within `limit`.
int FramesUntilDone(Wait wait, float timeScale, int limit = 40) {
    Fixture f;
    // Half a frame long, so that even at scale 0.5 each 0.1 s frame covers one fixed step.
    f.scene.GetTime().SetFixedDeltaTime(0.05f);
    f.scene.GetTime().SetTimeScale(timeScale);
    auto marks = std::make_shared<int>(0);
    RoutineHandle h = f.host.StartRoutine(WaitThenMark(std::move(wait), marks));
    EXPECT_TRUE(h.IsRunning());
    for (int frame = 1; frame <= limit; ++frame) {
        f.scene.AdvanceFrame(kFrame);
        if (*marks == 1) {
            EXPECT_FALSE(h.IsRunning());
            return frame;
        }
    }
    return -1;
}

TEST(Routine, EachWaitUnderEachTimeScale) {
    struct Case {
        const char* name;
        Wait wait;
        // Expected frame counts at scales 0, 0.5 and 1, with -1 for a wait that never ends within
        // the limit. For example, 0.5 s of game time at scale 0.5 gains 0.05 s per frame and takes
        // 10 frames.
        int atScale0, atHalf, atOne;
    };
    auto flag = std::make_shared<bool>(false);
    const Case cases[] = {
        {"seconds", WaitForSeconds(0.5f), -1, 10, 5},
        {"realtime", WaitForSecondsRealtime(0.5f), 5, 5, 5},
        {"next frame", NextFrame(), 1, 1, 1},
        // 50 steps per game second: none at scale 0, one per frame at 0.5, two at 1.
        {"fixed step", WaitForFixedStep(), -1, 1, 1},
        {"until true", WaitUntil([] { return true; }), 1, 1, 1},
        {"while false", WaitWhile([] { return false; }), 1, 1, 1},
        {"zero seconds", WaitForSeconds(0.0f), 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The same Wait is copied into three separate runs, so the progress of one run must not
        // leak into the next.
        EXPECT_EQ(FramesUntilDone(c.wait, 0.0f), c.atScale0) << c.name;
        EXPECT_EQ(FramesUntilDone(c.wait, 0.5f), c.atHalf) << c.name;
        EXPECT_EQ(FramesUntilDone(c.wait, 1.0f), c.atOne) << c.name;
    }
}

Routine Steps(std::shared_ptr<std::vector<std::string>> log) {
    log->push_back("a");
    co_await NextFrame();
    log->push_back("b");
    co_await WaitForSeconds(0.3f);
    log->push_back("c");
}

TEST(Routine, RunsToItsFirstWaitAtOnceThenBetweenFrames) {
    Fixture f;
    auto log = std::make_shared<std::vector<std::string>>();
    f.host.StartRoutine(Steps(log));
    // StartRoutine itself runs the body up to the first wait, before any frame.
    EXPECT_EQ(*log, (std::vector<std::string>{"a"}));
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(log->size(), 2u);
    f.scene.AdvanceFrame(kFrame);
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(log->size(), 2u);
    f.scene.AdvanceFrame(kFrame);
    // "b" was logged in frame 1, where the 0.3 s wait began, so "c" is due three frames later, in
    // frame 4.
    EXPECT_EQ(log->size(), 3u);
}

// Owns something whose release we can see.
Routine Holding(std::shared_ptr<int> held, std::shared_ptr<int> after) {
    std::shared_ptr<int> mine = held;
    co_await WaitForSeconds(1.0f);
    ++*after;
}

TEST(Routine, StopMidWaitRunsNoMoreAndReleases) {
    Fixture f;
    auto held = std::make_shared<int>(0);
    auto after = std::make_shared<int>(0);
    RoutineHandle h = f.host.StartRoutine(Holding(held, after));
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(held.use_count(), 3);  // ours, the parameter, the local
    f.host.StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());
    // Stopping destroys the suspended coroutine at once, and with it both the parameter and the
    // local copy.
    EXPECT_EQ(held.use_count(), 1);
    // Twenty frames make 2 s, well past the 1 s wait, so a routine that was still scheduled would
    // have shown itself.
    for (int i = 0; i < 20; ++i)
        f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*after, 0);
    h.Stop();  // null-safe twice
    RoutineHandle empty;
    f.host.StopRoutine(empty);
}

TEST(Routine, DestroyingTheHostStopsItsRoutines) {
    Fixture f;
    auto held = std::make_shared<int>(0);
    auto after = std::make_shared<int>(0);
    RoutineHandle h = f.host.StartRoutine(Holding(held, after));
    Destroy(&f.host.GetObject());
    // Destroy is deferred, so the routine ends only when this frame removes its host.
    f.scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_EQ(f.scene.RunningRoutineCount(), 0u);
}

// The coroutine's own state has to outlive its host for a moment: after DestroyImmediate the body
// still reads reached, which is stored in that state. Teardown can finish only once the next wait
// is reached.
Routine DestroysItsOwnHost(Handle<SceneObject> self, std::shared_ptr<int> reached) {
    co_await NextFrame();
    DestroyImmediate(self.Get());
    ++*reached;  // the code up to the next wait still runs
    co_await NextFrame();
    ++*reached;
}

TEST(Routine, RoutineThatDestroysItsHostEndsSafely) {
    Fixture f;
    auto reached = std::make_shared<int>(0);
    RoutineHandle h = f.host.StartRoutine(DestroysItsOwnHost(f.host.GetObject(), reached));
    for (int i = 0; i < 3; ++i)
        f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*reached, 1);
    EXPECT_FALSE(h.IsRunning());
}

Routine Child(std::shared_ptr<std::vector<std::string>> log, std::string name) {
    log->push_back(name + " start");
    co_await WaitForSeconds(0.2f);
    log->push_back(name + " end");
}

// Awaiting a Routine runs it as a child and resumes the parent when it ends, so "two" starts only
// after "one" is done.
Routine Parent(std::shared_ptr<std::vector<std::string>> log) {
    co_await Child(log, "one");
    co_await Child(log, "two");
    log->push_back("parent end");
}

TEST(Routine, AwaitedChildrenRunInOrder) {
    Fixture f;
    auto log = std::make_shared<std::vector<std::string>>();
    RoutineHandle h = f.host.StartRoutine(Parent(log));
    // Two children of 0.2 s need about four frames; the cap of six turns a hang into a failed
    // check.
    for (int i = 0; i < 6 && h.IsRunning(); ++i)
        f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*log, (std::vector<std::string>{"one start", "one end", "two start", "two end",
                                              "parent end"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Routine, StoppingAParentStopsItsChild) {
    Fixture f;
    auto log = std::make_shared<std::vector<std::string>>();
    RoutineHandle h = f.host.StartRoutine(Parent(log));
    h.Stop();
    for (int i = 0; i < 6; ++i)
        f.scene.AdvanceFrame(kFrame);
    // The first child had already started inside StartRoutine. Stopping the parent ends the
    // child's wait too, so neither "one end" nor anything later is logged.
    EXPECT_EQ(*log, (std::vector<std::string>{"one start"}));
}

Routine Immediate() {
    co_return;
}

// Each child finishes without suspending, so the loop passes straight from one to the next with no
// frame between.
Routine ManyImmediateChildren(int count, std::shared_ptr<int> done) {
    for (int i = 0; i < count; ++i)
        co_await Immediate();
    ++*done;
}

TEST(Routine, LongChainsOfInstantChildrenDoNotGrowTheStack) {
    Fixture f;
    auto done = std::make_shared<int>(0);
    // If every finished child resumed its parent through a nested call, 200000 of them would pile
    // up and overflow the stack.
    f.host.StartRoutine(ManyImmediateChildren(200000, done));
    EXPECT_EQ(*done, 1);
}

Routine WaitFor(RoutineHandle other, std::shared_ptr<int> done) {
    co_await other;
    ++*done;
}

TEST(Routine, AwaitingAnotherStartedRoutine) {
    Fixture f;
    auto marks = std::make_shared<int>(0);
    auto done = std::make_shared<int>(0);
    RoutineHandle first = f.host.StartRoutine(WaitThenMark(WaitForSeconds(0.3f), marks));
    // The waiter holds only a handle to the first routine, which runs on its own and is not a
    // child.
    f.host.StartRoutine(WaitFor(first, done));
    f.scene.AdvanceFrame(kFrame);
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*done, 0);
    f.scene.AdvanceFrame(kFrame);  // first ends in this frame's pass, after the waiter was checked
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*done, 1);
}

Routine SharedWait(Wait wait, std::shared_ptr<int> marks) {
    co_await wait;
    ++*marks;
}

TEST(Routine, OneWaitObjectServesManyRoutines) {
    Fixture f;
    // A Wait describes a duration and carries no start time. The first routine ends at 0.2 s, and
    // the second, started at 0.1 s, ends at 0.3 s.
    Wait shared = WaitForSeconds(0.2f);
    auto marks = std::make_shared<int>(0);
    f.host.StartRoutine(SharedWait(shared, marks));
    f.scene.AdvanceFrame(kFrame);
    f.host.StartRoutine(SharedWait(shared, marks));  // starts its own 0.2 s now
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*marks, 1);
    f.scene.AdvanceFrame(kFrame);
    EXPECT_EQ(*marks, 2);
}

Routine Throws() {
    // Waiting first moves the throw into the scene's frame and out of the StartRoutine call.
    co_await NextFrame();
    throw std::runtime_error("bad");
}

TEST(Routine, ExceptionIsLoggedAndEndsTheRoutine) {
    Fixture f;
    LogCapture capture;
    RoutineHandle h = f.host.StartRoutine(Throws());
    f.scene.AdvanceFrame(kFrame);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.HasPart("bad"));
}

TEST(Routine, ShutdownWithRunningRoutinesReleasesThem) {
    auto held = std::make_shared<int>(0);
    {
        Fixture f;
        f.host.StartRoutine(Holding(held, std::make_shared<int>(0)));
    }
    // The fixture went out of scope with the routine still suspended, so tearing down the scene
    // must destroy the coroutine for its copies to be released.
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace engine
