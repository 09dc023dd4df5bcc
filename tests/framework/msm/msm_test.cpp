// The state machine: change passes, deferral, suspension, history, tables, floating.
#include "framework/msm/msm.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/core/log.h"
#include "tests/framework/msm/test_machine.h"

namespace Ombrel::Util::ModularStateMachine::testing {
namespace {

using Journal = std::vector<std::string>;

// Gives each test a fresh machine and a log capture. The test behaviours write what happens to
// them into the journal of script(), which lives outside the fixture, and run the hooks that a
// test stores there under a behaviour's short name.
class MsmTest : public ::testing::Test {
protected:
    void SetUp() override {
        script().Clear();
        script().machine = &m;
    }
    // The hooks capture locals of the test by reference, so they must be gone before another test
    // runs.
    void TearDown() override { script().Clear(); }

    // Returns the entries since the last call and empties the journal; tests also call it just to
    // discard what their setup produced.
    Journal TakeJournal() {
        Journal j = script().journal;
        script().journal.clear();
        return j;
    }

    TestMsm m;
    engine::LogCapture log;
};

TEST_F(MsmTest, ChangeExitsOnlyWhatTheNextStateDoesNotListAndKeepsOrder) {
    m.NewState(S::A).Bh<BA>().Bh<BB>().Bh<BC>();
    // Lists c, d, b, but the machine ends up with b, c, d: b and c are kept where they were, and d
    // is appended.
    m.NewState(S::B).Bh<BC>().Bh<BD>().Bh<BB>();
    m.ChangeState(S::A);
    auto* keptB = m.GetBehavior<BB>();
    auto* keptC = m.GetBehavior<BC>();
    std::vector<std::string> visited;
    script().onExit["a"] = [&](StateBehaviorParent&) {
        // The exit pass has already looked at c and b (retained) before reaching a.
        visited = Names(m);
    };
    TakeJournal();

    m.ChangeState(S::B);
    EXPECT_EQ(TakeJournal(), (Journal{"exit a", "enter d"}));
    EXPECT_EQ(Names(m), (std::vector<std::string>{"b", "c", "d"}));
    // The same instances as before, neither exited nor entered again.
    EXPECT_EQ(m.GetBehavior<BB>(), keptB);
    EXPECT_EQ(m.GetBehavior<BC>(), keptC);
    // Still contains a: a behaviour stays in the list while its own exit runs.
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MsmTest, ExitPassRunsFromLastToFirst) {
    m.NewState(S::A).Bh<BA>().Bh<BB>().Bh<BC>();
    m.NewState(S::B).Bh<BD>();
    m.ChangeState(S::A);
    TakeJournal();
    m.ChangeState(S::B);
    // All exits come before the first enter, and they run in the reverse of the order of entry.
    EXPECT_EQ(TakeJournal(), (Journal{"exit c", "exit b", "exit a", "enter d"}));
}

TEST_F(MsmTest, AdditiveChangeKeepsEverythingAndAppends) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    m.NewState(S::D).Bh<BD>();
    m.ChangeState(S::A);
    TakeJournal();
    m.ChangeStateAdditive(S::D);
    EXPECT_EQ(TakeJournal(), (Journal{"enter d"}));
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a", "b", "d"}));
    // The added state becomes the current one, even though a and b from the earlier state go on
    // running.
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::D));
}

TEST_F(MsmTest, ChangeToTheCurrentStateDoesNothing) {
    m.NewState(S::A).Bh<BA>();
    m.ChangeState(S::A);
    TakeJournal();
    m.ChangeState(S::A);
    EXPECT_TRUE(TakeJournal().empty());
    // The repeated request adds no second entry either.
    EXPECT_EQ(m.StateHistory(), (std::deque<int>{0}));
}

// A request made during Update is held until the pass has ended, but it ends that pass early: the
// behaviours after the requesting one get no update, and the change is carried out before Update
// returns.
TEST_F(MsmTest, ChangeFromUpdateStopsThePassAndRunsAfterIt) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    m.NewState(S::B).Bh<BC>();
    m.ChangeState(S::A);
    // Floating behaviours update after those of the state, so f loses its turn too: no "update f"
    // appears below.
    m.AddFloatingBehavior<FA>();
    script().onUpdate["a"] = [&](StateBehaviorParent&) {
        m.ChangeState(S::B);
        EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::A));  // not yet
    };
    TakeJournal();
    m.Update();
    EXPECT_EQ(TakeJournal(), (Journal{"update a", "exit b", "exit a", "enter c"}));
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::B));
}

TEST_F(MsmTest, SecondRequestOfAPassIsDroppedWithAnError) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.NewState(S::C).Bh<BC>();
    m.ChangeState(S::A);
    script().onUpdate["a"] = [&](StateBehaviorParent&) {
        m.ChangeState(S::B);
        m.ChangeState(S::C);
    };
    m.Update();
    // Despite the wording of the log line, the first request wins and the second is dropped.
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::B));
    EXPECT_TRUE(log.Has("overriding state change to: B\nwith: C"));
}

// A request held back from an update keeps its target state but not its kind. It is carried out as
// an ordinary change, so a is exited instead of staying beside b.
TEST_F(MsmTest, DeferredRequestLosesItsAdditiveFlag) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.ChangeState(S::A);
    script().onUpdate["a"] = [&](StateBehaviorParent&) { m.ChangeStateAdditive(S::B); };
    m.Update();
    EXPECT_EQ(Names(m), (std::vector<std::string>{"b"}));
}

TEST_F(MsmTest, DeferredRequestForTheCurrentStateDoesNothing) {
    m.NewState(S::A).Bh<BA>();
    m.ChangeState(S::A);
    script().onUpdate["a"] = [&](StateBehaviorParent&) { m.ChangeState(S::A); };
    TakeJournal();
    m.Update();
    // No exit and no enter: the held request is dropped because its target is already current.
    EXPECT_EQ(TakeJournal(), (Journal{"update a"}));
}

TEST_F(MsmTest, PostUpdateStopsAfterTheRequestingBehaviour) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    m.NewState(S::B).Bh<BC>();
    m.ChangeState(S::A);
    script().onPostUpdate["a"] = [&](StateBehaviorParent&) { m.ChangeState(S::B); };
    TakeJournal();
    m.PostUpdate();
    // The rule for Update holds here too: b gets no post update, but it is still exited properly.
    EXPECT_EQ(TakeJournal(), (Journal{"post a", "exit b", "exit a", "enter c"}));
}

// Exits run from the last behaviour to the first, so b goes first and its Wait stops the change
// before a is reached. Resume picks up at a; b is not exited a second time.
TEST_F(MsmTest, WaitInExitSuspendsTheChangeUntilResume) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    m.NewState(S::B).Bh<BC>();
    m.ChangeState(S::A);
    int stateSeenInExit = -99;
    script().onExit["b"] = [&](StateBehaviorParent& self) {
        stateSeenInExit = m.CurrentStateId();
        self.Wait();
    };
    TakeJournal();
    m.ChangeState(S::B);
    EXPECT_EQ(TakeJournal(), (Journal{"exit b"}));
    // The current state switches before the exits run, so a behaviour that is being left already
    // sees the new state.
    EXPECT_EQ(stateSeenInExit, static_cast<int>(S::B));
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::B));
    EXPECT_TRUE(m.ChangeInProgress());

    m.Update();  // the behaviours still running keep updating
    // No update for b: it has had its exit, even though the change is still waiting on its behalf.
    EXPECT_EQ(TakeJournal(), (Journal{"update a"}));

    m.Resume();
    EXPECT_EQ(TakeJournal(), (Journal{"exit a", "enter c"}));
    EXPECT_FALSE(m.ChangeInProgress());
    EXPECT_EQ(Names(m), (std::vector<std::string>{"c"}));
}

TEST_F(MsmTest, WaitInEnterSuspendsBeforeTheNextBehaviour) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    script().onEnter["a"] = [&](StateBehaviorParent& self) { self.Wait(); };
    m.ChangeState(S::A);
    EXPECT_EQ(TakeJournal(), (Journal{"enter a"}));
    m.Update();
    // A behaviour that waits in its enter does get updates meanwhile, unlike one that waits in its
    // exit; b has not been entered yet and gets none.
    EXPECT_EQ(TakeJournal(), (Journal{"update a"}));
    m.Resume();
    EXPECT_EQ(TakeJournal(), (Journal{"enter b"}));
}

// A new request does not replace the suspended change. That one finishes first, with its exits and
// enters, and the new one follows, so a single Resume carries out both.
TEST_F(MsmTest, RequestsWhileSuspendedAreDeferred) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.NewState(S::C).Bh<BC>();
    m.ChangeState(S::A);
    script().onExit["a"] = [&](StateBehaviorParent& self) { self.Wait(); };
    m.ChangeState(S::B);
    m.ChangeState(S::C);  // deferred behind the suspended change
    m.Resume();
    // The last behaviour of B has been entered with a request pending: it runs at once.
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::C));
}

// Wait takes effect when the hook returns. A Resume given before that cancels it, so the change
// runs straight through and the Resume is not reported as unmatched.
TEST_F(MsmTest, WaitAndResumeInsideTheSameExitDoNotSuspend) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.ChangeState(S::A);
    script().onExit["a"] = [&](StateBehaviorParent& self) {
        self.Wait();
        self.Resume();
    };
    m.ChangeState(S::B);
    EXPECT_FALSE(m.ChangeInProgress());
    EXPECT_EQ(Names(m), (std::vector<std::string>{"b"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(MsmTest, ResumeWithoutWaitIsAnError) {
    m.Resume();
    EXPECT_TRUE(log.Has("Calling Resume() without Wait()"));
}

// Allowed for the last behaviour of a state because nothing is left to enter: the change to the
// first state is complete, and the next one starts from there.
TEST_F(MsmTest, LastBehaviourChangingStateFromEnterGoesOnAtOnce) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::X).Bh<BB>();
    script().onEnter["a"] = [&](StateBehaviorParent&) { m.ChangeState(S::X); };
    m.ChangeState(S::A);
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::X));
    EXPECT_EQ(TakeJournal(), (Journal{"enter a", "exit a", "enter b"}));
    // The state that was passed through is recorded as well.
    EXPECT_EQ(m.StateHistory(), (std::deque<int>{0, 6}));
}

// With b still to be entered, a change now would leave the state half built. The request is
// refused and logged, the enter pass stops, and the machine stays in the state it was entering.
TEST_F(MsmTest, NonLastBehaviourChangingStateFromEnterIsForbidden) {
    m.NewState(S::A).Bh<BA>().Bh<BB>();
    m.NewState(S::X).Bh<BC>();
    script().onEnter["a"] = [&](StateBehaviorParent&) { m.ChangeState(S::X); };
    m.ChangeState(S::A);
    EXPECT_TRUE(log.Has("Forbidden state change: X"));
    EXPECT_EQ(TakeJournal(), (Journal{"enter a"}));  // b is never entered
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::A));
}

TEST_F(MsmTest, UnknownStateIsReportedAndChangesNothing) {
    m.NewState(S::A).Bh<BA>();
    m.ChangeState(S::A);
    m.ChangeState(S::Y);
    // An unregistered state has no name to print, so the message gives its number.
    EXPECT_TRUE(log.Has("State: 7 does not exist"));
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::A));
    EXPECT_FALSE(m.ChangeInProgress());
}

// Runs each list of steps on a new machine and compares the history, the current state and whether
// going back found nothing to return to.
TEST_F(MsmTest, History) {
    struct Step {
        // The state has no meaning for Back and is left at its default.
        enum Kind { Go, Back } kind;
        S state;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::deque<int> history;
        int current;
        bool emptyLine;
    };
    const int A = 0, B = 1;
    // Going back drops the newest entry: A B C becomes A B with B current. The last remaining
    // entry is never dropped; a further step back just logs a line. Changing to the state directly
    // before the current one counts as going back, so A B A leaves just A.
    const std::vector<Case> cases{
        {"A B C back",
         {{Step::Go, S::A}, {Step::Go, S::B}, {Step::Go, S::C}, {Step::Back, {}}},
         {A, B},
         B,
         false},
        {"A B C back back",
         {{Step::Go, S::A}, {Step::Go, S::B}, {Step::Go, S::C}, {Step::Back, {}}, {Step::Back, {}}},
         {A},
         A,
         false},
        {"A B C back back back",
         {{Step::Go, S::A},
          {Step::Go, S::B},
          {Step::Go, S::C},
          {Step::Back, {}},
          {Step::Back, {}},
          {Step::Back, {}}},
         {A},
         A,
         true},
        {"A B A", {{Step::Go, S::A}, {Step::Go, S::B}, {Step::Go, S::A}}, {A}, A, false},
    };
    for (const auto& c : cases) {
        TestMsm machine;
        // States without behaviours are enough here: nothing has to be entered or exited.
        for (S s : {S::A, S::B, S::C})
            machine.NewState(s);
        // A new capture per case, so a line logged by an earlier case cannot satisfy this one.
        engine::LogCapture lines;
        for (const auto& step : c.steps) {
            if (step.kind == Step::Go) {
                machine.ChangeState(step.state);
            } else {
                machine.GotoPreviousState();
            }
        }
        EXPECT_EQ(machine.StateHistory(), c.history) << c.name;
        EXPECT_EQ(machine.CurrentStateId(), c.current) << c.name;
        EXPECT_EQ(lines.Has("Previous states stack is empty"), c.emptyLine) << c.name;
    }
}

// In a cycle of four no change goes to the state directly before the current one, so none is taken
// as a step back and all 25 are recorded. The oldest five then drop out, and the history begins
// with the entry for i = 5, state 1.
TEST_F(MsmTest, HistoryKeepsTheLastTwentyEntries) {
    const S cycle[] = {S::A, S::B, S::C, S::D};
    for (S s : cycle)
        m.NewState(s);
    std::deque<int> expected;
    for (int i = 0; i < 25; ++i) {
        m.ChangeState(cycle[i % 4]);
        expected.push_back(i % 4);
    }
    while (expected.size() > 20)
        expected.pop_front();
    EXPECT_EQ(m.StateHistory(), expected);
}

TEST_F(MsmTest, GotoPreviousStateFallsBackToTheDefault) {
    m.NewState(S::A);
    m.NewState(S::B);
    m.ChangeState(S::A);
    // The history holds just the current state, so there is nothing to go back to and the argument
    // is used instead.
    m.GotoPreviousState(S::B);
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::B));
    m.ClearPreviousStateHistory();
    EXPECT_TRUE(m.StateHistory().empty());
}

// Parameters are meant for one change: set them before the request, read them in enter, and expect
// them to be gone once the change is over.
TEST_F(MsmTest, ParametersAreVisibleInEnterAndClearedAfterTheChange) {
    m.NewState(S::A).Bh<BA>();
    bool seen = false;
    int level = 0;
    script().onEnter["a"] = [&](StateBehaviorParent& self) {
        auto& b = static_cast<BA&>(self);
        seen = b.HasParam("local_mode_only");
        level = b.GetParam("starting_level").As<int>();
    };
    m.SetParam("local_mode_only", true);
    m.SetParam("starting_level", 12);
    m.ChangeState(S::A);
    EXPECT_TRUE(seen);
    EXPECT_EQ(level, 12);
    EXPECT_FALSE(m.HasParam("local_mode_only"));
    // Reading a missing parameter gives an empty value and logs the same message as missing data
    // does.
    EXPECT_FALSE(m.GetParam("starting_level").HasValue());
    EXPECT_TRUE(log.Has("Could not find data: starting_level"));
}

// Adding a floating behaviour uses up the parameters just as a change does: its enter sees them,
// and they are cleared afterwards.
TEST_F(MsmTest, AddingAFloatingBehaviourOutsideAChangeClearsParameters) {
    bool seen = false;
    script().onEnter["f"] = [&](StateBehaviorParent&) { seen = m.HasParam("p"); };
    m.SetParam("p", 1);
    m.AddFloatingBehavior<FA>();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(m.HasParam("p"));
}

TEST_F(MsmTest, OverwritesWarnAndMissingEntriesReportAnError) {
    m.SetParam("id", 1);
    m.SetParam("id", true);
    // The bool is written as True, with a capital letter.
    EXPECT_TRUE(log.Has("Overwriting parameter: id with True"));
    m.SetData("key", std::string("one"));
    m.SetData("key", "two");
    EXPECT_TRUE(log.Has("Overwriting data: key with two"));
    // A string literal is stored so that it can be read back as std::string.
    EXPECT_EQ(m.GetData("key").As<std::string>(), "two");
    EXPECT_FALSE(m.GetData("nothing").HasValue());
    EXPECT_TRUE(log.Has("Could not find data: nothing"));
    m.DeleteData("key");
    m.DeleteData("key");  // missing: ignored
    EXPECT_FALSE(m.HasData("key"));
}

struct Shared {
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.ViewCreationData";
    int value = 0;
};

// Typed access is a shorthand for the string key in kQualifiedName: both reach the same entry, and
// the read-only view sees it too.
TEST_F(MsmTest, TypedDataIsKeyedByTheQualifiedName) {
    auto shared = std::make_shared<Shared>();
    m.SetData<Shared>(shared);
    EXPECT_TRUE(m.HasData("Ombrel.Controllers.ViewCreationData"));
    EXPECT_EQ(m.GetData<Shared>(), shared);
    EXPECT_EQ(m.GetReadOnlyData().Get<Shared>(), shared);
    // The read-only view throws for a missing key, where GetData logs an error and returns an
    // empty value.
    EXPECT_THROW(m.GetReadOnlyData().Get("missing"), std::out_of_range);
    // Storing the very same pointer again still counts as overwriting, and the message shows the
    // type's name as the value.
    m.SetData<Shared>(shared);
    EXPECT_TRUE(
        log.Has("Overwriting data: Ombrel.Controllers.ViewCreationData with "
                "Ombrel.Controllers.ViewCreationData"));
}

// Of the three messages, just the second is sent while a handler is registered. The first and
// third find none, which is not an error.
TEST_F(MsmTest, SendMessageWithNoneOrRemovedHandlersDoesNothing) {
    struct Msg {
        int n;
    };
    m.SendMessage(Msg{1});
    int calls = 0;
    auto id = m.AddMessageHandler<Msg>([&](const Msg&) { ++calls; });
    m.SendMessage(Msg{2});
    m.RemoveMessageHandler<Msg>(id);
    m.SendMessage(Msg{3});
    EXPECT_EQ(calls, 1);
}

TEST_F(MsmTest, FloatingBehavioursLiveBesideStatesAndUpdateAfterThem) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.ChangeState(S::A);
    m.AddFloatingBehavior<FA>();
    m.AddFloatingBehavior<FA>();
    EXPECT_TRUE(log.Has("Floating behavior: f already added"));
    m.ChangeState(S::B);
    // Takes down the behaviours of the state and leaves the machine with no current state, but
    // floating behaviours stay.
    m.ExitAllBehaviors();
    EXPECT_EQ(m.CurrentStateId(), MsmCore::EMPTY_STATE);
    EXPECT_TRUE(m.IsFloating(BehaviorType::Of<FA>()));
    m.ChangeState(S::A);
    TakeJournal();
    m.Update();
    // The floating f was added before a was entered again, yet it updates last: the states'
    // behaviours go first whatever the order of arrival.
    EXPECT_EQ(TakeJournal(), (Journal{"update a", "update f"}));
    m.RemoveFloatingBehavior<FA>();
    m.RemoveFloatingBehavior<FA>();  // not running: nothing
    EXPECT_EQ(TakeJournal(), (Journal{"exit f"}));
    EXPECT_FALSE(m.BehaviorActive<FA>());
}

// Goes from the first state to the second and back, once with reuse off and once with it on, and
// checks whether the first state's behaviour is the same instance again.
TEST_F(MsmTest, FreshInstancesUnlessReuseIsOn) {
    for (bool reuse : {false, true}) {
        TestMsm machine;
        machine.ReuseBehaviors = reuse;
        int initialised = 0;
        machine.BehaviorInitializer = [&](StateBehaviorParent&) { ++initialised; };
        machine.NewState(S::A).Bh<BA>();
        machine.NewState(S::B).Bh<BB>();
        machine.ChangeState(S::A);
        auto* first = machine.GetBehavior<BA>();
        machine.ChangeState(S::B);
        machine.ChangeState(S::A);
        EXPECT_EQ(machine.GetBehavior<BA>() == first, reuse);
        // The initializer runs once per new instance. Without reuse the path A, B, A creates
        // three; with reuse the second visit to A takes the stored one, which leaves two.
        EXPECT_EQ(initialised, reuse ? 2 : 3);
    }
}

TEST_F(MsmTest, GetBehaviorOfATypeNotCurrentIsAnError) {
    EXPECT_EQ(m.GetBehavior<BA>(), nullptr);
    EXPECT_TRUE(log.Has("Behavior a is not active or does not exist"));
}

TEST_F(MsmTest, LogLines) {
    // The two flags are combined, so lines about states and lines about behaviours appear in one
    // sequence.
    m.Logging = MSMLog::STATE_CHANGES | MSMLog::BEHAVIOR_CHANGES;
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.ChangeState(S::A);
    m.ChangeState(S::B);
    std::vector<std::string> lines;
    for (const auto& l : log.Lines())
        lines.push_back(l.text);
    // The first change writes no line about a state, because there was none to leave. Load stands
    // right before Enter, when the instance is created.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"        Load: a", "        Enter: a", "Exit State 0: A",
                                        "        Exit: a", "Enter State: B", "        Load: b",
                                        "        Enter: b"}));
}

TEST_F(MsmTest, PrintStatesListsStatesInRegistrationOrder) {
    m.NewState(S::B).Bh<BA>().Bh<BB>();
    m.NewState("Custom", S::A);
    m.PrintStates();
    // ExitState heads the list although it is not registered here. B comes before Custom because
    // it was registered first, and the name given to NewState replaces that of the enum.
    EXPECT_TRUE(log.Has("StateMachine: ExitState\n\nB\na\nb\n\nCustom\n\n"));
}

// Builders share their list with the state they registered, so later additions still count. SubSt
// and Add copy what the fragment holds at the time of the call, so their place relative to other
// Bh calls matters.
TEST_F(MsmTest, BuilderListIsSharedAndSubStCopiesAtCallTime) {
    auto builder = m.NewState(S::A).Bh<BA>();
    builder.Bh<BB>();  // after registration: still lands in the state
    auto fragment = m.AnonState().Bh<BC>();
    auto target = m.NewState(S::B).Bh<BD>();
    // The copied c goes in front of the target's own d, as the names checked below show.
    fragment.SubSt(target);
    fragment.Bh<BE>();  // not seen by target: copied at the call
    // Comes after e was added to the fragment, so this state gets both c and e.
    m.NewState(S::C).Add(fragment);

    m.ChangeState(S::A);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a", "b"}));
    m.ChangeState(S::B);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"c", "d"}));
    m.ChangeState(S::C);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"c", "e"}));
}

// The order of registration decides, not the enum value: the state registered first here has the
// higher number of the two.
TEST_F(MsmTest, DefaultFirstStateIsTheFirstRegistered) {
    m.NewState(S::C).Bh<BC>();
    m.NewState(S::A).Bh<BA>();
    m.GotoDefaultFirstState();
    EXPECT_EQ(m.CurrentStateId(), static_cast<int>(S::C));
}

TEST_F(MsmTest, ExitMachineCallsTheRegisteredCallback) {
    m.ExitMachine(3);  // nobody registered: nothing
    int code = 0;
    m.RegisterExitCallback([&](int c) { code = c; });
    m.ExitMachine(5);
    EXPECT_EQ(code, 5);
}

// Removal takes effect at once, so "exit f" directly follows "update f" inside the same pass. The
// pass has to cope with its list shrinking underneath it, and the second Update then reaches just
// a.
TEST_F(MsmTest, BehaviourRemovingItselfFromItsUpdateIsSafe) {
    m.NewState(S::A).Bh<BA>();
    m.NewState(S::B).Bh<BB>();
    m.ChangeState(S::A);
    m.AddFloatingBehavior<FA>();
    script().onUpdate["f"] = [&](StateBehaviorParent&) { m.RemoveFloatingBehavior<FA>(); };
    TakeJournal();
    m.Update();
    m.Update();
    EXPECT_EQ(TakeJournal(), (Journal{"update a", "update f", "exit f", "update a"}));
}

TEST_F(MsmTest, ABehaviourFailingInsideAChangeDoesNotWedgeTheMachine) {
    // Each row: where the failure happens. The failure reaches the caller; the next
    // request is performed at once instead of waiting for a change that never ends.
    struct Case {
        const char* name;
        // Short name of the behaviour whose hook throws; inEnter selects which of its two hooks.
        const char* hookOf;
        bool inEnter;
    };
    for (const Case& c : {Case{"Enter", "b", true}, Case{"Exit", "a", false}}) {
        TestMsm machine;
        // Hooks of the previous case are removed, and the script is pointed at this case's machine
        // instead of the fixture's.
        script().Clear();
        script().machine = &machine;
        machine.NewState(S::A).Bh<BA>();
        machine.NewState(S::B).Bh<BB>();
        machine.NewState(S::C).Bh<BC>();
        auto fail = [](StateBehaviorParent&) { throw std::runtime_error("broken"); };
        (c.inEnter ? script().onEnter : script().onExit)[c.hookOf] = fail;
        // Goes through although the failing hook is already in place: this change neither enters b
        // nor exits a.
        machine.ChangeState(S::A);
        EXPECT_THROW(machine.ChangeState(S::B), std::runtime_error) << c.name;
        EXPECT_FALSE(machine.ChangeInProgress()) << c.name;
        // Without this the hooks would still be armed during the next change, which has to
        // succeed.
        script().onEnter.clear();
        script().onExit.clear();
        machine.ChangeState(S::C);
        EXPECT_EQ(machine.CurrentStateId(), static_cast<int>(S::C)) << c.name;
        EXPECT_TRUE(machine.BehaviorActive<BC>()) << c.name;
    }
}

}  // namespace
}  // namespace Ombrel::Util::ModularStateMachine::testing
