// debug_strip.cpp -- the strip's layout and its wiring to the match controller.
#include "screens/debug/debug_strip.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "gameplay/match/debug_gameplay_view.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/match/match_hud_presenter.h"
#include "presentation/widgets/ui_kit.h"
#include "screens/debug/debug_view.h"

namespace Ombrel::UI {

namespace {

using Ombrel::Gameplay::GameController;
using Ombrel::Gameplay::MatchHudPresenter;

// Owns the strip's click connections; lives on the strip.
class DebugStripWiring final : public engine::Component {
public:
    // Spelled out because declaring the deleted copy constructor removes the implicit default one,
    // and AddComponent below passes no arguments.
    DebugStripWiring() = default;
    DebugStripWiring(const DebugStripWiring&) = delete;
    // Holds one connection per button, kept beside the strip rather than in a local that ends with
    // ToggleDebugStrip.
    std::vector<engine::Subscription> clicks;
};

}  // namespace

// The match is reached through the HUD presenter, which also keeps the handle to a strip built
// earlier. The match test comes first, so without a running match the call returns false and
// leaves an existing strip as it is.
bool ToggleDebugStrip(engine::Scene& scene) {
    auto* presenter = scene.FindObjectOfType<MatchHudPresenter>();
    GameController* match = presenter ? presenter->match.Get() : nullptr;
    if (!match)
        return false;
    if (auto* strip = presenter->debugUi.Get()) {
        strip->GetObject().SetActive(!strip->GetObject().ActiveSelf());
        return true;
    }
    PopupKit::Builder kit(scene);
    // One below the debug panel's order (89 against 90), so the panel is drawn over the strip
    // where they meet.
    engine::SceneObject& root =
        kit.Screen("DebugGameplayView", DebugView::kSortingOrder - 1, &presenter->GetTransform());
    auto& view = root.AddComponent<Gameplay::DebugGameplayView>();
    auto& wiring = root.AddComponent<DebugStripWiring>();
    engine::SceneObject& bar =
        kit.Node("Strip", root.GetTransform(), {0.5f, 1.0f}, {0, -330}, {1400, 150});
    kit.Block(bar, engine::Color{0.0f, 0.0f, 0.0f, 0.55f}, false);
    // Ties a caption to the view's handle for that button and to the controller method it runs, so
    // the loop below needs no case for a single button.
    struct Entry {
        const char* caption;
        engine::Handle<engine::ui::Button>* slot;
        void (GameController::*action)();
    };
    const Entry entries[] = {{"Wave+", &view.waveUp, &GameController::DebugWaveUp},
                             {"Stage+", &view.stageUp, &GameController::DebugStageUp},
                             {"Gun", &view.cycleWeapon, &GameController::DebugCycleWeapon},
                             {"Power+", &view.powerUp, &GameController::DebugPowerUp},
                             {"Shots+", &view.shotsUp, &GameController::DebugShotsUp},
                             {"Advance", &view.advance, &GameController::DebugAdvance},
                             {"Win", &view.nextStage, &GameController::DebugNextStage}};
    // The callbacks hold a handle, not the raw pointer, and resolve it on each click; once the
    // controller is gone, a click does nothing.
    engine::Handle<GameController> target(match);
    // Centres start at -600 and step by 165, which leaves 15 between buttons 150 wide; the seventh
    // lands at -600 + 6 * 165 = 390.
    float x = -600.0f;
    for (const Entry& e : entries) {
        engine::SceneObject& node =
            kit.Node(e.caption, bar.GetTransform(), {0.5f, 0.5f}, {x, 0}, {150, 110});
        engine::ui::Button& button = kit.Button(node, "button_orange");
        kit.Label(kit.Node("Caption", node.GetTransform(), {0.5f, 0.5f}, {0, 4}, {145, 100}), 30.0f,
                  "", e.caption);
        *e.slot = button;
        // Copied out because the callback outlives both the loop variable and the local table;
        // capturing the entry by reference would dangle.
        const auto action = e.action;
        wiring.clicks.push_back(button.onClick.Connect([target, action] {
            if (GameController* gc = target.Get())
                (gc->*action)();
        }));
        x += 165.0f;
    }
    // Shows the values at the moment of building; power 3 and shots 2 give the lines "POWER: 3"
    // and "SHOTS: 2".
    view.statsText = &kit.Label(
        kit.Node("Stats", bar.GetTransform(), {0.5f, 0.5f}, {560, 0}, {220, 130}), 30.0f, "",
        "POWER: " + std::to_string(match->Match().power) +
            "\nSHOTS: " + std::to_string(match->Match().shots));
    view.weaponText = &kit.Label(
        kit.Node("Weapon", bar.GetTransform(), {0.5f, 0.0f}, {0, -30}, {1000, 60}), 30.0f, "", "");
    // A canvas without a world camera borrows the one used by a debug panel. With several panels
    // the last one that has a canvas decides; with none the camera stays unset.
    if (auto* canvas = root.GetComponent<engine::ui::Canvas>();
        canvas && !canvas->worldCamera.Get())
        for (auto* other : scene.FindObjectsOfType<DebugView>())
            if (auto* c = other->Canvas.Get())
                canvas->worldCamera = c->worldCamera;
    // Remembering the strip here is what makes the next call take the show-or-hide branch instead
    // of building a second one.
    presenter->debugUi = view;
    return true;
}

}  // namespace Ombrel::UI
