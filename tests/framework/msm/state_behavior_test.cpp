// Behaviours: what they register through their base is undone when they exit;
// DataScope, SubMSM, Observer and control behaviours.
#include "framework/msm/state_behavior.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "framework/msm/data_scope.h"
#include "framework/msm/observer.h"
#include "framework/msm/sub_msm.h"
#include "tests/framework/msm/test_machine.h"

namespace Ombrel::Util::ModularStateMachine::testing {
namespace {

using Journal = std::vector<std::string>;

// Drives small state machines through state changes and checks what a behaviour leaves behind.
// Tests store lambdas in the shared script() under a recording behaviour's letter; the behaviour
// writes to the journal and then runs its lambda with itself as argument, so registrations happen
// inside a real Enter. A change to a second state then triggers the exit, and counters, data or
// journal show what survived. script() is a single static object, so it must be cleared between
// tests.
struct Note {
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.Note";
    std::string text;
};
struct Kept {
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.Kept";
};
struct Msg {
    int n = 0;
};

class StateBehaviorTest : public ::testing::Test {
protected:
    // Clear replaces the whole Script, machine pointer included, so the pointer has to be set
    // after it.
    void SetUp() override {
        script().Clear();
        script().machine = &m;
    }
    // The hooks capture locals of the test body by reference, and those are gone by now. The
    // machine m lives until after TearDown, so an exit run by its destruction must find no hook.
    void TearDown() override { script().Clear(); }
    // Takes the entries out, so the next call returns only what was recorded since. Hooks stay
    // installed.
    Journal TakeJournal() {
        Journal j = script().journal;
        script().journal.clear();
        return j;
    }

    TestMsm m;
    engine::LogCapture log;
};

TEST_F(StateBehaviorTest, HandlersLeaveWithTheirBehaviourAndOthersStay) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    m.NewState(S::B).Bh<BB>();
    std::vector<std::string> got;
    script().onEnter["a"] = [&](StateBehaviorParent& self) {
        self.AddMessageHandler<Msg>([&](const Msg&) { got.push_back("a"); });
    };
    script().onEnter["b"] = [&](StateBehaviorParent& self) {
        self.AddMessageHandler<Msg>([&](const Msg&) { got.push_back("b"); });
    };
    m.ChangeState(S::A);
    m.SendMessage(Msg{});
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));  // registration order
    got.clear();
    m.ChangeState(S::B);
    m.SendMessage(Msg{});
    // Both states list BB, so exactly one "b" means its handler was neither lost nor registered
    // twice by the change, while the handler of "a" went with state A.
    EXPECT_EQ(got, (std::vector<std::string>{"b"}));
}

// The message sent while A is still current shows that removal by id works at once, without
// waiting for the exit.
TEST_F(StateBehaviorTest, RemovedHandlerStaysRemovedAtExit) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B);
    int calls = 0;
    script().onEnter["a"] = [&](StateBehaviorParent& self) {
        auto id = self.AddMessageHandler<Msg>([&](const Msg&) { ++calls; });
        self.RemoveMessageHandler<Msg>(id);
    };
    m.ChangeState(S::A);
    m.SendMessage(Msg{});
    m.ChangeState(S::B);  // the record is removed again: nothing happens
    EXPECT_EQ(calls, 0);
}

TEST_F(StateBehaviorTest, CleanUpOfEachRecord) {
    // Each row registers one thing through the behaviour's base in Enter and says
    // whether it is still there once the behaviour has exited.
    struct Case {
        const char* name;
        std::function<void(StateBehaviorParent&)> enter;
        // Runs once the machine is in state B. Some rows probe by firing the event or sending a
        // message, so a probe may itself change the counters.
        std::function<bool(TestMsm&)> stillThere;
        bool expected;
    };
    // The counters and the event are shared by the rows and outlive each row's machine, which is
    // why the probes compare with a value read just before instead of with zero.
    int handlerCalls = 0;
    engine::ui::UiEvent<> click;
    int clicks = 0;
    const std::vector<Case> cases{
        {"AddListener", [&](StateBehaviorParent& b) { b.AddListener(click, [&] { ++clicks; }); },
         [&](TestMsm&) {
             int before = clicks;
             click.Invoke();
             return clicks != before;
         },
         false},
        {"Set", [](StateBehaviorParent& b) { b.Set<Note>(std::make_shared<Note>()); },
         [](TestMsm& m) { return m.HasData("Ombrel.Test.Note"); }, false},
        {"Set by id", [](StateBehaviorParent& b) { b.Set("note", 1); },
         [](TestMsm& m) { return m.HasData("note"); }, false},
        {"SetDontErase",
         [](StateBehaviorParent& b) { b.SetDontErase<Kept>(std::make_shared<Kept>()); },
         [](TestMsm& m) { return m.HasData("Ombrel.Test.Kept"); }, true},
        {"AddMessageHandler",
         [&](StateBehaviorParent& b) {
             b.AddMessageHandler<Msg>([&](const Msg&) { ++handlerCalls; });
         },
         [&](TestMsm& m) {
             int before = handlerCalls;
             m.SendMessage(Msg{});
             return handlerCalls != before;
         },
         false},
        {"handler added on the machine",
         [&](StateBehaviorParent&) {
             // The same registration as in the row above, but made directly on the machine. The
             // behaviour has no record of it, so its exit leaves the handler in place.
             script().machine->AddMessageHandler<Msg>([&](const Msg&) { ++handlerCalls; });
         },
         [&](TestMsm& m) {
             int before = handlerCalls;
             m.SendMessage(Msg{});
             return handlerCalls != before;
         },
         true},
        {"AddBehavior", [](StateBehaviorParent& b) { b.AddBehavior<FA>(); },
         [](TestMsm& m) { return m.IsFloating(BehaviorType::Of<FA>()); }, false},
        {"AddFloatingBehavior", [](StateBehaviorParent& b) { b.AddFloatingBehavior<FB>(); },
         [](TestMsm& m) { return m.IsFloating(BehaviorType::Of<FB>()); }, true},
    };
    for (const auto& c : cases) {
        // A fresh machine for each row, so data or handlers that survive one row cannot affect the
        // next.
        TestMsm machine;
        script().Clear();
        // Must be set before the change to A, because a row's hook may reach the machine through
        // script() during Enter.
        script().machine = &machine;
        machine.NewState(S::A).Bh<BA>();
        machine.NewState(S::B);
        script().onEnter["a"] = c.enter;
        machine.ChangeState(S::A);
        machine.ChangeState(S::B);
        EXPECT_EQ(c.stillThere(machine), c.expected) << c.name;
    }
}

TEST_F(StateBehaviorTest, OneListenerPerEventUntilRemoved) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B);
    engine::ui::UiEvent<> click;
    std::vector<std::string> got;
    script().onEnter["a"] = [&](StateBehaviorParent& self) {
        self.AddListener(click, [&] { got.push_back("first"); });
        // The event already has a listener from this behaviour, so this one is refused with a log
        // message and the first stays.
        self.AddListener(click, [&] { got.push_back("second"); });
    };
    m.ChangeState(S::A);
    EXPECT_TRUE(log.Has("Listener already added"));
    click.Invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"first"}));

    auto* a = m.GetBehavior<BA>();
    // Drops the behaviour's record along with the listener; otherwise adding "third" below would
    // be refused as a duplicate.
    a->RemoveListener(click);
    click.Invoke();
    EXPECT_EQ(got.size(), 1u);
    // Without this the check below would find the message from the refused "second".
    log.Clear();
    a->AddListener(click, [&] { got.push_back("third"); });
    EXPECT_FALSE(log.Has("Listener already added"));
    click.Invoke();
    EXPECT_EQ(got.back(), "third");

    // An event that is gone leaves no record behind that could refuse a new one.
    {
        engine::ui::UiEvent<bool> toggled;
        a->AddListener(toggled, [](bool) {});
        EXPECT_TRUE(a->HasListener(&toggled));
    }
    // At this exit toggled is already destroyed, so the clean-up must skip it and still detach
    // from click.
    m.ChangeState(S::B);
    click.Invoke();
    EXPECT_EQ(got.back(), "third");
    EXPECT_EQ(click.Count(), 0u);
}

TEST_F(StateBehaviorTest, AddedBehaviourExitsWithItsOwner) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B);
    script().onEnter["a"] = [](StateBehaviorParent& b) { b.AddBehavior<FA>(); };
    m.ChangeState(S::A);
    // Throws away the entries from entering A, leaving only the exits to compare. The owner exits
    // first, then the behaviour it added.
    TakeJournal();
    m.ChangeState(S::B);
    EXPECT_EQ(TakeJournal(), (Journal{"exit a", "exit f"}));
}

// Counts Destroy calls in an int owned by the test. A count, unlike a flag, can tell one call from
// two.
struct Counter : ManagedResource {
    int* destroyed;
    explicit Counter(int* d) : destroyed(d) {}
    void Destroy() override { ++*destroyed; }
};

TEST_F(StateBehaviorTest, ManagedResourcesAreDestroyedOnceAtExit) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B);
    int destroyed = 0;
    int takenBack = 0;
    // The test keeps its own reference, so the object is still alive after it is taken back and a
    // count of 0 really means Destroy was not called.
    std::shared_ptr<ManagedResource> back = std::make_shared<Counter>(&takenBack);
    script().onEnter["a"] = [&](StateBehaviorParent& b) {
        auto r = std::make_shared<Counter>(&destroyed);
        b.Manage(r);
        b.Manage(r);  // a set: managed once
        b.Manage(back);
        b.RemoveManaged(back);
    };
    m.ChangeState(S::A);
    m.ChangeState(S::B);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(takenBack, 0);
}

// Owns the value its observer watches, as screens hold the save they show.
class OwnsItsObservable : public StateBehavior<> {
public:
    static std::string QualifiedName() { return "Test.OwnsItsObservable"; }
    void Enter() override {
        // The observable must exist before the observer, which is constructed on a reference to
        // it.
        _coins = std::make_unique<Observable<int>>(3);
        Manage(std::make_shared<Observer<int>>(*_coins, [](const int&) {}));
    }

private:
    // C++ destroys members of a derived class before those of its base. Managed resources must
    // therefore be released before this object's destruction begins, or the observer would outlive
    // the value it watches.
    std::unique_ptr<Observable<int>> _coins;
};

TEST(StateBehaviorTeardown, MachineGoingMidStateReleasesResourcesBeforeTheBehaviours) {
    // Under the sanitizer the old order read the freed observable.
    auto m = std::make_unique<TestMsm>();
    m->NewState(S::A).Bh<OwnsItsObservable>();
    m->ChangeState(S::A);
    // Destroys the machine while A is current, so no state change has run the exit. There is
    // nothing to assert: the test passes if the teardown touches no freed memory.
    m.reset();
}

TEST_F(StateBehaviorTest, ObserverListensUntilItsBehaviourExits) {
    Observable<int> coins;
    std::vector<int> seen;
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B);
    script().onEnter["a"] = [&](StateBehaviorParent& b) {
        b.Manage(std::make_shared<Observer<int>>(coins, [&](const int& v) { seen.push_back(v); }));
    };
    m.ChangeState(S::A);
    coins.SetValue(5);
    m.ChangeState(S::B);
    coins.SetValue(6);
    // The 6 is set after the exit and goes unseen. The initial value is missing too, so creating
    // an observer does not call it back.
    EXPECT_EQ(seen, std::vector<int>{5});
    EXPECT_EQ(coins.ListenerCount(), 0u);
}

TEST_F(StateBehaviorTest, DataScopePublishesTheParameterOrAFreshObject) {
    m.NewState(S::A).Bh<DataScope<Note>>();
    m.NewState(S::B);
    // The round with a parameter comes first, so the second round also shows that the parameter
    // does not linger: its text must be empty, not "given".
    for (bool withParam : {true, false}) {
        auto given = std::make_shared<Note>(Note{"given"});
        if (withParam)
            m.SetParam(QualifiedNameOf<Note>(), given);
        m.ChangeState(S::A);
        auto published = m.GetData<Note>();
        ASSERT_TRUE(published);
        EXPECT_EQ(published == given, withParam);
        EXPECT_EQ(published->text, withParam ? "given" : "");
        // Leaving A withdraws the data and lets the next round enter A anew.
        m.ChangeState(S::B);
        EXPECT_FALSE(m.HasData(QualifiedNameOf<Note>()));
    }
}

// A child machine whose only behaviour leaves it on the first Update.
class ChildMsm : public TestMsm {
public:
    [[maybe_unused]] static constexpr std::string_view kQualifiedName = "Ombrel.Test.ChildMsm";
    // The child's behaviour is the recorder "e", so hooks stored under "e" run inside the child
    // machine.
    ChildMsm() { NewState(S::E).Bh<BE>(); }
};
// Sets no exit state, so when the child ends the parent returns to the state it came from.
class Sub : public SubMSM<ChildMsm, S> {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.Sub";
};
class SubWithExit : public SubMSM<ChildMsm, S> {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.SubWithExit";
    // F is registered in the parent, not in the child, which knows only E.
    SubWithExit() { SetExitState(S::F); }
};

TEST_F(StateBehaviorTest, SubMachineExitGoesBackOrToTheExitState) {
    for (bool withExitState : {false, true}) {
        TestMsm parent;
        script().Clear();
        parent.NewState(S::A);
        if (withExitState) {
            parent.NewState(S::B).ControlBh<SubWithExit>();
        } else {
            parent.NewState(S::B).ControlBh<Sub>();
        }
        parent.NewState(S::F);
        parent.SetData("shared", 1);
        bool childSawShared = false;
        script().onEnter["e"] = [&](StateBehaviorParent& b) { childSawShared = b.Has("shared"); };
        // The cast is needed because ExitMachine is protected in the base and made public by
        // Recorder. It is valid since only BE runs the hooks named "e".
        script().onUpdate["e"] = [](StateBehaviorParent& b) { static_cast<BE&>(b).ExitMachine(); };
        // Visited first so that there is a state to go back to.
        parent.ChangeState(S::A);
        parent.ChangeState(S::B);
        EXPECT_TRUE(childSawShared);
        script().journal.clear();
        // One update of the parent reaches the child, whose hook ends it, and the parent has
        // changed state by the time this returns. The journal holds no "post e", so the exited
        // behaviour gets no PostUpdate.
        parent.Update();
        EXPECT_EQ(parent.CurrentStateId(), static_cast<int>(withExitState ? S::F : S::A));
        EXPECT_EQ(script().journal, (Journal{"update e", "exit e"}));
    }
}

enum class Other { Only };
[[maybe_unused]] std::string_view ToString(Other) {
    return "Only";
}

// SetSTM compiles for either machine, so a mismatch of enumerations shows only at run time, as a
// logic_error.
TEST_F(StateBehaviorTest, ControlBehaviourRefusesAMachineOfAnotherEnumeration) {
    Msm<Other> other;
    CA control;
    EXPECT_THROW(control.SetSTM(other), std::logic_error);
    CA fits;
    EXPECT_NO_THROW(fits.SetSTM(m));
}

TEST_F(StateBehaviorTest, ControlBehaviourChangesItsMachinesState) {
    m.NewState(S::A).ControlBh<CA>();
    m.NewState(S::B).ControlBh<CB>();
    m.NewState(S::C);
    // The hook may cast to CA because "x" is CA's letter. Go exists only on recorders built on
    // StateBehavior<S>.
    script().onUpdate["x"] = [](StateBehaviorParent& b) { static_cast<CA&>(b).Go(S::B); };
    m.ChangeState(S::A);
    m.Update();
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::B));
}

// Counts before its first wait, so one step is counted as soon as it starts. It never returns and
// ends only by being stopped; the int must outlive it.
engine::Routine CountFrames(int* frames) {
    while (true) {
        ++*frames;
        co_await engine::NextFrame();
    }
}

TEST_F(StateBehaviorTest, RoutinesRunOnTheHostAndStopWhenTheBehaviourExits) {
    // Declared before the machine, so the scene and its runner are destroyed after the machine
    // that refers to them.
    engine::Scene scene;
    auto& host = scene.CreateObject("Routines").AddComponent<RoutineRunner>();
    TestMsm machine{engine::Handle<RoutineRunner>(&host)};
    script().machine = &machine;
    machine.NewState(S::A).Bh<BA>();
    machine.NewState(S::B);
    int frames = 0;
    int stoppedEarly = 0;
    script().onEnter["a"] = [&](StateBehaviorParent& b) {
        b.StartRoutine(CountFrames(&frames));
        auto h = b.StartRoutine(CountFrames(&stoppedEarly));
        b.StopRoutine(h);
    };
    machine.ChangeState(S::A);
    for (int i = 0; i < 3; ++i)
        scene.AdvanceFrame(1.0 / 60.0);
    const int whileRunning = frames;
    // Three frames give at least three counts; the one made at the start may come on top.
    EXPECT_GE(whileRunning, 3);
    machine.ChangeState(S::B);
    for (int i = 0; i < 3; ++i)
        scene.AdvanceFrame(1.0 / 60.0);
    EXPECT_EQ(frames, whileRunning);
    // Exactly 1: the routine ran up to its first wait before StopRoutine and was not resumed in
    // any of the six frames.
    EXPECT_EQ(stoppedEarly, 1);
    EXPECT_EQ(machine.GetRoutineRunner(), &host);
}

TEST_F(StateBehaviorTest, WithoutAHostRoutinesAreRefused) {
    int frames = 0;
    // The fixture's machine was built without a runner. Refusal comes as a handle that is not
    // running, and the body does not reach even its first count.
    engine::RoutineHandle h = m.StartRoutine(CountFrames(&frames));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(log.Has("No routine host: the routine was not started"));
}

}  // namespace
}  // namespace Ombrel::Util::ModularStateMachine::testing
