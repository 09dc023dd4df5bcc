// The views' designer motion: every shipped file fits the view it names, and the real screens
// play their intros and outros without keeping the player waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "app/game_behaviors.h"
#include "app/game_root.h"
#include "app/match_run.h"
#include "engine/core/log.h"
#include "engine/json/json_reader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "model/main_machine/main_machine_state.h"
#include "monetisation/store/confirmation_sheet.h"
#include "presentation/ui_animations/ui_animations.h"
#include "presentation/ui_animations/ui_animations_json.h"
#include "presentation/ui_animations/view_animation_library.h"
#include "screens/daily_rewards/daily_rewards_view.h"
#include "screens/playing/pause_view.h"
#include "screens/prompts/prompt_views.h"
#include "screens/quit/quit_confirm_view.h"
#include "screens/startup/startup_views.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Util::UIAnimations::UIAnimations;
using Util::UIAnimations::ViewAnimationLibrary;

// Walks depth first and writes each child's path on its own line, a parent before its children.
// The name of `t` itself is left out, so a view whose Canvas holds a Panel gives "Canvas" and then
// "Canvas/Panel", the same form in which an animation file writes its Target.
void Dump(const engine::Transform& t, const std::string& path, std::string& out) {
    for (int i = 0; i < t.ChildCount(); ++i) {
        const engine::Transform* c = t.GetChild(i);
        const std::string p =
            path.empty() ? c->GetObject().Name() : path + "/" + c->GetObject().Name();
        out += p + "\n";
        Dump(*c, p, out);
    }
}

// A loaded copy of the view named `name`, built as loading builds it.
engine::SceneObject* BuildView(engine::Scene& scene, const engine::TemplateRegistry& views,
                               const std::string& name) {
    // Built in code, as their owners build them.
    if (name == "QuitConfirmView") {
        engine::SceneObject& root = scene.CreateObject(name);
        root.AddComponent<UI::QuitConfirmView>();
        UI::BuildQuitConfirmView(root);
        return &root;
    }
    if (name == "ReminderPermissionView") {
        engine::SceneObject& root = scene.CreateObject(name);
        root.AddComponent<UI::ReminderPermissionView>();
        UI::BuildReminderPermissionView(root);
        return &root;
    }
    if (name == "RatingDialogView") {
        engine::SceneObject& root = scene.CreateObject(name);
        root.AddComponent<UI::RatingDialogView>();
        UI::BuildRatingDialogView(root);
        return &root;
    }
    // Nobody answers the sheet in this test, so the callback drops its bool.
    if (name == "ConfirmationSheet")
        return &UI::ConfirmationSheet::Show(scene, {}, [](bool) {}).GetObject();
    // The template is built under an inactive holder; only the clone made from it is switched on
    // and handed back.
    engine::SceneObject& holder = scene.CreateObject("Templates");
    holder.SetActive(false);
    engine::SceneObject* built = views.Instantiate(scene, name, &holder.GetTransform());
    // A name the registry can't build comes back as null, which the caller reports as a file that
    // names no view.
    if (!built)
        return nullptr;
    engine::SceneObject& copy = engine::Templates::Clone(*built);
    copy.SetActive(true);
    return &copy;
}

// The file's stem is taken as the view's name, so renaming a view means renaming its file. A name
// without a view ends the test at once, while a JsonError is recorded for that file and the loop
// goes on to the next.
TEST(ViewMotion, EveryShippedFileFitsTheViewItNames) {
    const fs::path folder = DefaultAssetsFolder() / ViewAnimationLibrary::kFolderName;
    engine::TemplateRegistry views;
    RegisterGameViews(views);
    int files = 0;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().extension() != ".json")
            continue;
        ++files;
        const std::string name = item.path().stem().string();
        // A scene of its own for each file, so no view or animation from an earlier file is around
        // when the next one is attached.
        engine::Scene scene;
        engine::SceneObject* root = BuildView(scene, views, name);
        ASSERT_NE(root, nullptr) << item.path() << " names no view";
        std::ifstream in(item.path());
        std::stringstream text;
        text << in.rdbuf();
        try {
            // Parsing and attaching share one try block: broken JSON and a file that doesn't suit
            // the view both end in the catch below. The outro's length is a separate check on what
            // was attached.
            auto doc = engine::json::JsonDocument::Parse(text.str(), name);
            UIAnimations& a = Util::UIAnimations::AttachUIAnimations(doc.Root(), *root);
            EXPECT_LE(a.OutroSeconds(), UIAnimations::kMaxOutroSeconds) << name;
        } catch (const engine::json::JsonError& e) {
            // The view's real paths go into the failure message, so a target that was misspelt or
            // moved can be compared with what exists.
            std::string tree;
            Dump(root->GetTransform(), "", tree);
            ADD_FAILURE() << e.what() << "\n" << tree;
        }
    }
    // With no files the loop would check nothing and still pass.
    EXPECT_GT(files, 0);
}

using Controllers::MainMachine::MainMachineState;
using Testing::RunUntil;

// Turns frame counts into seconds: the tests count each Frame() as a sixtieth of a second, so 18
// frames are 0.30 s.
constexpr double kFrameSeconds = 1.0 / 60.0;

// `name` gives each hub its own data folder. An empty `assets` keeps the folder that
// MatchRootOptions chose.
GameRootOptions HubOptions(const std::string& name, const fs::path& assets) {
    GameRootOptions o = MatchRootOptions({}, Testing::FreshFolder("motion", name),
                                         DisplayKind::Offscreen, false, 1);
    if (!assets.empty())
        o.assetsFolder = assets;
    return o;
}

// A player at the hub of stage 4 who has had the lessons.
struct Hub {
    GameRoot root;
    explicit Hub(const std::string& name, const fs::path& assets = {})
        : root(HubOptions(name, assets)) {
        // The progress is written after the root is constructed but before the test steps a single
        // frame. The stage counts from zero: 3 here is stage 4 to the player.
        MatchStart start;
        start.stage = 3;
        WriteMatchProgress(start);
    }
    MainMachineState State() {
        return static_cast<MainMachineState>(root.Machine()->CurrentStateId());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            root.Frame();
    }
    // A press where the player sees `button`: it lands only if nothing else is on top there.
    bool PressWhereShown(engine::ui::Button* button) {
        // A missing button counts as a failed press, so the caller's ASSERT reports it instead of
        // the test crashing.
        if (!button)
            return false;
        // The press is aimed at the middle of the button's current screen rectangle, so it follows
        // a panel that is still scaling.
        const engine::Rect shown =
            button->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenBounds();
        engine::SceneObject* hit =
            engine::ui::UiSystem::Of(root.Scene())
                .RaycastTop({shown.x + shown.width / 2, shown.y + shown.height / 2});
        // The topmost object need not be the button itself: what counts is the click handler found
        // from it. If that is another object, something covers the button and the press is
        // refused.
        if (engine::ui::FindHandlerObject<engine::ui::IPointerClickHandler>(hit) !=
            &button->GetObject()) {
            // Climbs from the hit object to its root, putting each parent's name in front, so the
            // message reads from the root down and ends in a slash.
            std::string where;
            for (const engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t;
                 t = t->Parent())
                where = t->GetObject().Name() + "/" + where;
            std::cerr << "pressing " << button->GetObject().Name() << " at (" << shown.x << ", "
                      << shown.y << ") hits " << (hit ? where : "nothing") << "\n";
            return false;
        }
        // The raycast only decides whether the press is allowed; the button is then pressed
        // directly, without a pointer event.
        button->Press();
        return true;
    }
    template <typename V>
    V* Find() {
        return root.Scene().FindObjectOfType<V>();
    }
    // The hub of a new day: today's reward comes first, its collect button pulsing; it is
    // collected as the player would.
    void ReachTheHub() {
        // ASSERT macros return only from the function they stand in, so callers wrap this method
        // in ASSERT_NO_FATAL_FAILURE to stop their test too. The wait gives up after 1800 frames,
        // 30 s.
        ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 30));
        Frames(60);
        UI::DailyRewardsView* daily = Find<UI::DailyRewardsView>();
        ASSERT_NE(daily, nullptr) << "no reward popup over the hub of a new day";
        ASSERT_TRUE(PressWhereShown(daily->okButton.Get()));
        // A second of frames is well over the 0.30 s an outro may take, so the popup must be gone
        // by the next check.
        Frames(60);
        ASSERT_EQ(Find<UI::DailyRewardsView>(), nullptr);
        // The first reward asks whether reminders may come; not now.
        if (auto* ask = Find<UI::ReminderPermissionView>()) {
            ASSERT_TRUE(PressWhereShown(ask->NoButton.Get()));
            Frames(30);
        }
    }
    // Reads only the x scale. `path` starts below the view and must name an existing object,
    // because the result of Find is used unchecked.
    static float Scale(engine::SceneObject& view, const char* path) {
        return view.GetTransform().Find(path)->LocalScale().x;
    }
};

// Settings over the hub: the popup pops in, takes a press during its intro, is gone within the
// cap, and the hub behind takes the very next press.
TEST(ViewMotion, TheHubsSettingsPopupAnimatesTakesPressesAtOnceAndLeavesWithinTheCap) {
    Hub hub("settings");
    ASSERT_NO_FATAL_FAILURE(hub.ReachTheHub());
    UI::UpgradeView* upgrade = hub.Find<UI::UpgradeView>();
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(hub.PressWhereShown(upgrade->SettingsButton.Get()));
    // Just one frame, so that the scale read below comes from the start of the intro.
    hub.Frames(1);
    ASSERT_EQ(hub.State(), MainMachineState::SETTINGS);
    UI::SettingsView* settings = hub.Find<UI::SettingsView>();
    ASSERT_NE(settings, nullptr);
    engine::SceneObject& popup = settings->GetObject();
    ASSERT_NE(popup.GetComponent<Util::UIAnimations::UIAnimations>(), nullptr)
        << "the settings popup has no motion";
    const float first = Hub::Scale(popup, "Canvas/Panel");
    EXPECT_LT(first, 1.0f) << "the panel does not pop in";
    EXPECT_GT(first, 0.7f) << "the panel starts too small to press";
    hub.Frames(1);
    EXPECT_GT(Hub::Scale(popup, "Canvas/Panel"), first) << "the panel does not grow";

    // Mid-intro the close button is where it is drawn and answers at once.
    const float beforeClose = Hub::Scale(popup, "Canvas/Panel");
    ASSERT_TRUE(hub.PressWhereShown(settings->CloseButton.Get()))
        << "a press on the close button mid-intro missed it";
    hub.Frames(1);
    EXPECT_EQ(hub.State(), MainMachineState::UPGRADE);
    // Still going out, but the hub already takes the press the player makes next.
    engine::Handle<engine::SceneObject> closing = popup.GetHandle();
    // A handle can still be asked whether the popup is alive after it has been destroyed; the
    // plain reference can't, and is read only while the popup lives.
    ASSERT_TRUE(closing.IsAlive());
    hub.Frames(2);
    EXPECT_LT(Hub::Scale(popup, "Canvas/Panel"), beforeClose) << "the panel does not go out";
    // Starts at 3 for the one frame and the two frames already run since the press. The limit of
    // 60 keeps a popup that never leaves from hanging the test.
    int framesToGo = 3;
    while (closing.IsAlive() && framesToGo < 60) {
        hub.Frames(1);
        ++framesToGo;
    }
    // Two frames of slack on the cap: 0.30 s plus 2/60 s is about 0.33 s, so 21 frames, 0.35 s,
    // would fail.
    EXPECT_LE(framesToGo * kFrameSeconds,
              Util::UIAnimations::UIAnimations::kMaxOutroSeconds + 2 * kFrameSeconds)
        << "the closing popup stayed " << framesToGo << " frames";
    EXPECT_TRUE(hub.PressWhereShown(upgrade->SettingsButton.Get()));
    hub.Frames(1);
    EXPECT_EQ(hub.State(), MainMachineState::SETTINGS);
}

// The pause popup comes in and goes out while the match's time stands still, and the hub's
// play button pulses once the hub has come in.
TEST(ViewMotion, ThePausePopupAnimatesWhileTheMatchIsFrozen) {
    Hub hub("pause");
    ASSERT_NO_FATAL_FAILURE(hub.ReachTheHub());
    UI::UpgradeView* upgrade = hub.Find<UI::UpgradeView>();
    ASSERT_NE(upgrade, nullptr);
    // Both start outside the expected range, so the first sample replaces them. Over 90 frames, a
    // button swinging between 1.00 and 1.05 gives a difference of 0.05 and passes.
    float smallest = 10.0f, largest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        hub.Frames(1);
        const float s = Hub::Scale(upgrade->GetObject(), "PlayButton");
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    EXPECT_GT(largest - smallest, 0.03f) << "the play button does not pulse";
    ASSERT_TRUE(hub.PressWhereShown(upgrade->PlayButton.Get()));
    ASSERT_TRUE(RunUntil(hub.root, MainMachineState::PLAYING, 60 * 20));
    hub.Frames(120);
    // Pauses through the state machine, without pressing any button.
    hub.root.Machine()->ChangeState(MainMachineState::PAUSED);
    hub.Frames(1);
    ASSERT_EQ(hub.State(), MainMachineState::PAUSED);
    // The checks below mean something only at a time scale of zero: motion driven by scaled time
    // would stay at its first frame.
    ASSERT_EQ(hub.root.Scene().GetTime().TimeScale(), 0.0f);
    UI::PauseView* pause = hub.Find<UI::PauseView>();
    ASSERT_NE(pause, nullptr);
    engine::SceneObject& popup = pause->GetObject();
    EXPECT_LT(Hub::Scale(popup, "Canvas/Panel"), 1.0f);
    hub.Frames(30);
    EXPECT_FLOAT_EQ(Hub::Scale(popup, "Canvas/Panel"), 1.0f) << "the intro stood still";
    ASSERT_TRUE(hub.PressWhereShown(pause->CloseButton.Get()));
    engine::Handle<engine::SceneObject> closing = popup.GetHandle();
    // Unlike in the settings test, no frame has run since the press, so the count starts at zero.
    int framesToGo = 0;
    while (closing.IsAlive() && framesToGo < 60) {
        hub.Frames(1);
        ++framesToGo;
    }
    EXPECT_EQ(hub.State(), MainMachineState::PLAYING);
    EXPECT_LE(framesToGo * kFrameSeconds,
              Util::UIAnimations::UIAnimations::kMaxOutroSeconds + 2 * kFrameSeconds);
}

// The game's assets with one animation file of the designer's replaced.
fs::path AssetsWith(const std::string& file, const std::string& text) {
    const fs::path folder = Testing::FreshFolder("motion", "assets");
    // Everything but the animation folder is linked. That folder is really copied, because writing
    // through a link would change the shipped file.
    for (const auto& item : fs::directory_iterator(DefaultAssetsFolder()))
        if (item.path().filename() != ViewAnimationLibrary::kFolderName)
            fs::create_directory_symlink(item.path(), folder / item.path().filename());
    const fs::path motion = folder / ViewAnimationLibrary::kFolderName;
    fs::copy(DefaultAssetsFolder() / ViewAnimationLibrary::kFolderName, motion);
    // The temporary stream closes at the end of this statement, so the replaced file is complete
    // before the folder is handed to a game.
    std::ofstream(motion / file) << text;
    return folder;
}

// A designer's outro too long for the cap: the game says which file and field, and the
// popup opens and closes without motion.
TEST(ViewMotion, AnOutroOverTheCapIsNamedAndItsPopupWorksWithoutMotion) {
    // The capture must exist before the hub: the message is expected as soon as the hub is
    // constructed, before any frame runs. The outro starts with the closing and lasts 0.6 s, hence
    // the 0.60 s in the message against the cap of 0.30 s.
    engine::LogCapture log;
    Hub hub("bad-file", AssetsWith("SettingsView.json", R"({"Animations": [{"outro": true,
        "OutroAnim": {"type": "ScaleAnimation", "Target": "Canvas/Panel", "Duration": 0.6}}]})"));
    EXPECT_TRUE(
        log.HasPart("ui_animations/SettingsView.json: Animations[0].OutroAnim: makes the "
                    "outro end 0.60 s after the view starts closing; an outro may take "
                    "at most 0.30 s"));
    ASSERT_NO_FATAL_FAILURE(hub.ReachTheHub());
    UI::UpgradeView* upgrade = hub.Find<UI::UpgradeView>();
    ASSERT_TRUE(hub.PressWhereShown(upgrade->SettingsButton.Get()));
    hub.Frames(1);
    UI::SettingsView* settings = hub.Find<UI::SettingsView>();
    ASSERT_NE(settings, nullptr);
    // The whole file is dropped, not just the long outro: no animation component is attached, and
    // the panel has its full size on the first frame.
    EXPECT_EQ(settings->GetObject().GetComponent<UIAnimations>(), nullptr);
    EXPECT_FLOAT_EQ(Hub::Scale(settings->GetObject(), "Canvas/Panel"), 1.0f);
    ASSERT_TRUE(hub.PressWhereShown(settings->CloseButton.Get()));
    // Without an outro to wait for, two frames are enough for the popup to disappear.
    hub.Frames(2);
    EXPECT_EQ(hub.State(), MainMachineState::UPGRADE);
    EXPECT_EQ(hub.Find<UI::SettingsView>(), nullptr);
}

}  // namespace
}  // namespace Ombrel::App
