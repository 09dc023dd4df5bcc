// Loading and unloading views (canvas set-up, intro and outro), LoadView<T>, and
// filling a layout container.
#include "framework/app/load_view.h"

#include <gtest/gtest.h>

#include <map>

#include "app/shell/main_machine_msm.h"
#include "app/shell/view_template_library.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_animations.h"
#include "tests/app/shell/screen_fixture.h"

namespace Ombrel::Controllers {
namespace {

namespace ui = engine::ui;
using MainMachine::MainMachineMsm;
using MainMachine::MainMachineState;
using MainMachine::MainStateBehaviors;

// Follows a view from its template to its end: copied, activated, tied to the UI camera, shared
// through the machine's data, and destroyed once its outro is over. The fixture keeps a scene and
// a map of inactive templates that the creation data searches by name, so AddTemplate has to run
// before the load that needs it. Time moves only when a test advances the scene, one sixtieth of a
// second per frame here, so waits end and unloaded views vanish only inside Frames. Further tests
// cover filling a container, the template library, and a machine driven by ScreenFixture.
constexpr float kFrame = 1.0f / 60.0f;

class PlayView : public UI::View {
public:
    // The whole name is the key of the view in the machine's data, while its last part, PlayView,
    // is the name its template is found by.
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.PlayView";
};
class PauseView : public UI::View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.PauseView";
};

// Intros and outros that last a given time of real time (0: nothing to wait for).
class FakeAnimations : public UI::ViewAnimations {
public:
    float introSeconds = 0.0f, outroSeconds = 0.0f;
    int intros = 0, outros = 0;
    std::optional<engine::Wait> PlayIntro() override {
        ++intros;
        // An empty result means there is nothing to wait for, so the loader can run its callback
        // without letting a frame pass.
        if (introSeconds <= 0.0f)
            return std::nullopt;
        // Waits on real time, so an intro still ends while the game's time scale is 0.
        return engine::WaitForSecondsRealtime(introSeconds);
    }
    std::optional<engine::Wait> PlayOutro() override {
        ++outros;
        if (outroSeconds <= 0.0f)
            return std::nullopt;
        return engine::WaitForSecondsRealtime(outroSeconds);
    }
};

struct Item : engine::Component {
    [[maybe_unused]] static constexpr std::string_view kQualifiedName = "Ombrel.Test.Item";
};

// Only fills the behaviour argument of the StateBehaviorExtensions calls; it is never entered in a
// machine.
class ProbeBehavior : public Util::ModularStateMachine::StateBehavior<> {
public:
    [[maybe_unused]] static constexpr std::string_view kQualifiedName = "Ombrel.Test.ProbeBehavior";
};

class ViewLoadingTest : public ::testing::Test {
protected:
    ViewLoadingTest() {
        camera = &scene.CreateObject("UICamera").AddComponent<engine::Camera>();
        // Looks in the map at the time of the call, so templates added after the fixture is built
        // are found. An unknown name gives an empty template.
        creation = std::make_shared<ViewCreationData>(
            [this](std::string_view name) {
                auto found = templates.find(std::string(name));
                return found == templates.end() ? ViewTemplate{} : found->second;
            },
            camera);
        creation->referenceResolution = {720.0f, 1480.0f};
    }

    // A template: the view on its root, its canvas (with scaler and raycaster) on a child.
    template <typename V>
    engine::SceneObject& AddTemplate(const std::string& name, float intro = -1, float outro = 0) {
        auto& root = scene.CreateObject(name);
        // Goes inactive before any component is added, so they all join an object that is not
        // active in the hierarchy.
        root.SetActive(false);
        root.AddComponent<V>();
        auto& canvasObject = scene.CreateObject("Canvas", &root.GetTransform());
        // Deliberately not the 1 that loading sets, so a test can tell a canvas that was set up
        // from an untouched one.
        canvasObject.AddComponent<ui::Canvas>().planeDistance = 100.0f;
        canvasObject.AddComponent<ui::CanvasScaler>();
        canvasObject.AddComponent<ui::GraphicRaycaster>();
        // A negative intro leaves the animations component out altogether, and then the outro
        // value is ignored. Zero adds the component with nothing to play.
        if (intro >= 0) {
            auto& a = root.AddComponent<FakeAnimations>();
            a.introSeconds = intro;
            a.outroSeconds = outro;
        }
        templates[name] = root.GetHandle();
        return root;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.AdvanceFrame(kFrame);
    }

    // Declared before the scene and so destroyed after it, which keeps the capture in place while
    // the scene is torn down.
    engine::LogCapture log;
    engine::Scene scene;
    engine::Camera* camera = nullptr;
    std::map<std::string, ViewTemplate> templates;
    std::shared_ptr<ViewCreationData> creation;
    ProbeBehavior behavior;
};

TEST_F(ViewLoadingTest, LoadedViewIsAnActiveCopyWithItsCanvasSetUp) {
    auto& original = AddTemplate<PlayView>("PlayView");
    engine::Handle<PlayView> view =
        StateBehaviorExtensions::LoadGameView<PlayView>(behavior, *creation);
    ASSERT_TRUE(view);
    EXPECT_NE(&view->GetObject(), &original);
    EXPECT_TRUE(view->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(original.ActiveSelf());
    ui::Canvas* canvas = view->Canvas.Get();
    ASSERT_NE(canvas, nullptr);  // found among the children
    EXPECT_EQ(&canvas->GetObject().GetTransform().Parent()->GetObject(), &view->GetObject());
    // The set-up comes from the creation data: its camera, and its reference resolution for the
    // scaler. The plane distance drops from the template's 100 to 1.
    EXPECT_EQ(canvas->worldCamera.Get(), camera);
    EXPECT_EQ(canvas->planeDistance, 1.0f);
    EXPECT_EQ(canvas->GetObject().GetComponent<ui::CanvasScaler>()->referenceResolution,
              engine::Vector2(720.0f, 1480.0f));
}

TEST_F(ViewLoadingTest, ACanvasFieldOfTheTemplateIsLookedUpAgainInTheCopy) {
    auto& original = AddTemplate<PlayView>("PlayView");
    auto* templateCanvas = original.GetComponentInChildren<ui::Canvas>(true);
    // Makes the field point into the template. If the copy kept this pointer, loading would set up
    // the template's canvas and leave the visible one as it was.
    original.GetComponent<PlayView>()->Canvas = templateCanvas;
    auto view = StateBehaviorExtensions::LoadGameView<PlayView>(behavior, *creation);
    ASSERT_TRUE(view);
    EXPECT_NE(view->Canvas.Get(), templateCanvas);
    EXPECT_EQ(templateCanvas->planeDistance, 100.0f);  // the template is left as it was
}

TEST_F(ViewLoadingTest, IntroCallbackRunsWhenTheIntroEndsOrAtOnce) {
    struct Case {
        const char* name;
        float intro;  // -1: no animations component
        int framesBeforeCallback;
    };
    // Half a second at sixty frames a second is 30 frames.
    for (const Case& c : {Case{"no animations", -1, 0}, Case{"nothing to play", 0, 0},
                          Case{"half a second", 0.5f, 30}}) {
        templates.clear();
        // New creation data for each case, so that no template looked up for an earlier case is
        // used again.
        creation = std::make_shared<ViewCreationData>(
            [this](std::string_view name) {
                auto found = templates.find(std::string(name));
                return found == templates.end() ? ViewTemplate{} : found->second;
            },
            camera);
        AddTemplate<PlayView>("PlayView", c.intro);
        int calls = 0;
        scene.GetTime().SetTimeScale(0.0f);  // intros run on real time
        StateBehaviorExtensions::LoadGameView<PlayView>(behavior, *creation, [&] { ++calls; });
        int frames = 0;
        // The limit of 100 frames turns a callback that never comes into a failed check instead of
        // an endless loop.
        while (calls == 0 && frames < 100) {
            Frames(1);
            ++frames;
        }
        // One frame of tolerance, because adding up 1/60 in floating point can reach 0.5 a frame
        // early or late.
        EXPECT_EQ(calls, 1) << c.name;
        // 0: called inside LoadGameView, before any frame.
        EXPECT_NEAR(frames, c.framesBeforeCallback, 1) << c.name;
        // The tolerance above would also pass a callback that came one frame late, so the
        // immediate cases are checked exactly.
        if (c.framesBeforeCallback == 0) {
            EXPECT_EQ(frames, 0) << c.name;
        }
        scene.GetTime().SetTimeScale(1.0f);
    }
}

TEST_F(ViewLoadingTest, UnloadStopsTouchesAtOnceAndDestroysAfterTheOutro) {
    // The zero intro is there only to get the animations component that holds the half-second
    // outro; PauseView gets none.
    AddTemplate<PlayView>("PlayView", 0.0f, 0.5f);
    AddTemplate<PauseView>("PauseView");
    auto withOutro = StateBehaviorExtensions::LoadGameView<PlayView>(behavior, *creation);
    auto plain = StateBehaviorExtensions::LoadGameView<PauseView>(behavior, *creation);
    ASSERT_TRUE(withOutro && plain);
    auto* raycaster = withOutro->Canvas->GetObject().GetComponent<ui::GraphicRaycaster>();

    StateBehaviorExtensions::UnloadGameView(behavior, withOutro.Get());
    StateBehaviorExtensions::UnloadGameView(behavior, plain.Get());
    StateBehaviorExtensions::UnloadGameView(behavior, nullptr);  // ignored
    // Checked before any frame runs: a view on its way out must not take another touch, even while
    // its outro is still playing.
    EXPECT_FALSE(raycaster->IsEnabled());
    EXPECT_EQ(withOutro->GetObject().GetComponent<FakeAnimations>()->outros, 1);
    Frames(1);
    EXPECT_FALSE(plain);     // no outro: gone with the frame
    EXPECT_TRUE(withOutro);  // still playing its outro
    // With the frame above this makes 32 frames, about 0.53 seconds, just past the 0.5 second
    // outro.
    Frames(31);
    EXPECT_FALSE(withOutro);
}

TEST_F(ViewLoadingTest, MissingTemplateGivesNoView) {
    creation->LoadView<PlayView>();  // stored empty
    EXPECT_FALSE(StateBehaviorExtensions::LoadGameView<PlayView>(behavior, *creation));
    // A second capture, so the message checked below can only come from the load that follows.
    engine::LogCapture quiet;
    // Another kind of failure: the template is found, but its root lacks the view component. The
    // load gives an empty handle and logs the reason.
    auto& noView = scene.CreateObject("PauseView");
    noView.SetActive(false);
    templates["PauseView"] = noView.GetHandle();
    EXPECT_FALSE(StateBehaviorExtensions::LoadGameView<PauseView>(behavior, *creation));
    EXPECT_TRUE(quiet.Has("LoadGameView: the template of PauseView has no PauseView"));
}

TEST_F(ViewLoadingTest, LoadViewSharesTheViewWhileItsStateLasts) {
    AddTemplate<PlayView>("PlayView");
    MainStateBehaviors behaviors;
    behaviors.Provide<LoadView<PlayView>>();
    // The table knows this behaviour as LoadView<PlayView>, with the view's short name, so the
    // real class has to report exactly that to be accepted by Provide.
    EXPECT_EQ(Util::ModularStateMachine::BehaviorType::Of<LoadView<PlayView>>().Name(),
              "LoadView<PlayView>");
    MainMachineMsm machine({}, behaviors);
    machine.SetData<ViewCreationData>(creation);
    machine.ChangeState(MainMachineState::PLAYING);
    // Held as a handle, not a pointer, so that it can still be asked at the end whether the view
    // exists.
    engine::Handle<PlayView> view = machine.GetData<PlayView>();
    ASSERT_TRUE(view);
    machine.ChangeState(MainMachineState::PAUSED);  // kept: same view
    EXPECT_EQ(machine.GetData<PlayView>().Get(), view.Get());
    // UPGRADE does not list LoadView<PlayView>, so the behaviour is left. The shared data goes at
    // once, the object itself with the next frame.
    machine.ChangeState(MainMachineState::UPGRADE);
    EXPECT_FALSE(machine.HasData("Ombrel.UI.PlayView"));
    Frames(1);
    EXPECT_FALSE(view);
}

TEST_F(ViewLoadingTest, PopulateContainerHidesTheTemplateForNoneAndShowsItAgain) {
    auto& container = scene.CreateObject("Grid");
    // Child 0 serves as the template row; the second row shows what happens to children that
    // already exist.
    for (int i = 0; i < 2; ++i)
        scene.CreateObject("Row", &container.GetTransform()).AddComponent<Item>();
    auto& t = container.GetTransform();

    auto none = StateBehaviorExtensions::PopulateContainer<Item>(behavior, t, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(t.GetChild(0)->GetObject().ActiveSelf());
    EXPECT_TRUE(t.GetChild(1)->GetObject().ActiveSelf());  // only the template is hidden

    // Starts with one empty handle, so the results sit one place further on: child i is at index i
    // + 1.
    std::vector<engine::Handle<Item>> given{engine::Handle<Item>()};
    auto three = StateBehaviorExtensions::PopulateContainer<Item>(behavior, t, 3, &given);
    // One handle given plus three items makes four. The container already had two rows, so a
    // single copy is enough for three.
    ASSERT_EQ(three.size(), 4u);  // appended to the given list
    EXPECT_EQ(given.size(), 4u);
    EXPECT_EQ(t.ChildCount(), 3);  // one copy made
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(t.GetChild(i)->GetObject().ActiveSelf()) << i;
        EXPECT_EQ(three[static_cast<std::size_t>(i) + 1].Get(),
                  t.GetChild(i)->GetObject().GetComponent<Item>())
            << i;
    }

    // Surplus rows are switched off, not destroyed: children 1 and 2 are still there but inactive.
    auto one = StateBehaviorExtensions::PopulateContainer<Item>(behavior, t, 1);
    EXPECT_EQ(one.size(), 1u);
    EXPECT_FALSE(t.GetChild(1)->GetObject().ActiveSelf());
    EXPECT_FALSE(t.GetChild(2)->GetObject().ActiveSelf());
}

// Counts wake-ups: a template must never run, its copies must.
struct Awakened : engine::Component {
    static int& Count() {
        static int n = 0;
        return n;
    }
    void Awake() override { ++Count(); }
};

TEST_F(ViewLoadingTest, LibraryBuildsEachTemplateOnceAndNeverWakesIt) {
    engine::TemplateRegistry registry;
    int builds = 0;
    registry.Register("PlayView", [&](engine::SceneObject& root) {
        ++builds;
        root.AddComponent<PlayView>();
        root.AddComponent<Awakened>();
        auto& canvas = scene.CreateObject("Canvas", &root.GetTransform());
        canvas.AddComponent<ui::Canvas>();
    });
    ViewTemplateLibrary library(scene, registry);
    // The counter is static and outlives a test, so it is cleared to count only the wake-ups from
    // here on.
    Awakened::Count() = 0;
    ViewTemplate first = library.Find("PlayView");
    ASSERT_TRUE(first);
    // The second search gives the same template, and the builder has still run only once.
    EXPECT_EQ(library.Find("PlayView"), first);
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(Awakened::Count(), 0);
    EXPECT_FALSE(library.Find("PauseView"));

    // The library's source takes the place of the fixture's map lookup, so this load goes through
    // the real template path.
    ViewCreationData data(library.Source(), camera);
    auto view = StateBehaviorExtensions::LoadGameView<PlayView>(behavior, data);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GetObject().ActiveInHierarchy());
    // One wake-up in all: the copy's. The template has still not run.
    EXPECT_EQ(Awakened::Count(), 1);
    EXPECT_TRUE(view->Canvas);
}

// A screen behaviour as later modules write one: it starts a routine through its base
// and moves on when it ends.
class CountdownBehaviour : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    // Ending in TitleScreenBehaviour gives it that place in the table, so it is entered with
    // TITLE. The table has a control behaviour there, which is why the base is
    // StateBehavior<MainMachineState>.
    static constexpr std::string_view kQualifiedName = "Ombrel.Test.TitleScreenBehaviour";
    void Enter() override { StartRoutine(Countdown()); }

private:
    engine::Routine Countdown() {
        co_await engine::WaitForSeconds(0.5f);
        // Comes last because PLAYING does not list this behaviour: the move leaves the very
        // behaviour that started the routine.
        ChangeState(MainMachineState::PLAYING);
    }
};

TEST(ScreenFixture, RunsTheMachineInsideTheFrames) {
    testing::ScreenFixture f;
    // This template has no canvas, and loading it must still give a view.
    f.views.Register("PlayView", [](engine::SceneObject& root) { root.AddComponent<PlayView>(); });
    // Has to come before Start, which builds the machine from the behaviours provided so far.
    f.behaviors.Provide<CountdownBehaviour>().Provide<LoadView<PlayView>>();
    f.Start(MainMachineState::TITLE);
    // The countdown of 0.5 seconds takes about 30 frames. After 20 frames, 0.33 seconds, TITLE
    // must still be current; after 40, 0.67 seconds, the routine has moved on to PLAYING.
    f.Frames(20);
    EXPECT_EQ(f.machine->CurrentStateId(), static_cast<int>(MainMachineState::TITLE));
    f.Frames(20);
    EXPECT_EQ(f.machine->CurrentStateId(), static_cast<int>(MainMachineState::PLAYING));
    engine::Handle<PlayView> view = f.machine->GetData<PlayView>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GetObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace Ombrel::Controllers
