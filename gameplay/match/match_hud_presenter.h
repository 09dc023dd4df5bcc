// match_hud_presenter.h -- the in-match display: follows the match flow's events, keeps the HUD's
// values, fills the view's texts and panels when one is attached, plays the wall damage popup and
// wires the view's and the debug strip's buttons to the flow's operations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_event.h"
#include "gameplay/common/event.h"
#include "gameplay/look/board_scene.h"
#include "gameplay/match/match_hud.h"
#include "gameplay/match/match_state.h"

namespace Ombrel::UI::Gameplay {
class GameplayView;
class DebugGameplayView;
}  // namespace Ombrel::UI::Gameplay

namespace Ombrel::Gameplay {

class GameController;

class MatchHudPresenter final : public engine::Component {
public:
    // Set before the object wakes; the view, the debug strip and the wall art are optional.
    engine::Handle<GameController> match;
    engine::Handle<UI::Gameplay::GameplayView> ui;
    engine::Handle<UI::Gameplay::DebugGameplayView> debugUi;
    // The board whose wall art follows the wall health.
    std::optional<BoardScene> wallArt;

    const MatchHud& Hud() const { return _hud; }

    MatchHudPresenter() = default;
    MatchHudPresenter(const MatchHudPresenter&) =
        delete;  // listeners belong to one match: no template copies

    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe(GameController& flow);
    void ConnectView(GameController& flow);
    const MatchState& State() const;
    void LayoutAll();
    void LayoutStage();
    void LayoutWave();
    void LayoutAttackPower();
    void LayoutWallHealth();
    void LayoutShots();
    void LayoutDebug();
    void LayoutTurn(TurnState state);
    void ShowIngameMessage(const std::string& term);
    void ShowEndlessNewLevel();
    void ShowSplatter(engine::Color color);
    void PlayWallDamageAnimation(int damage);
    void HudChanged();
    engine::Routine HideMessageLater(float seconds);

    MatchHud _hud;
    int _wallArtShown = -1;
    std::vector<Subscription> _subscriptions;
    std::vector<engine::ui::UiEvent<>::Connection> _viewConnections;
    engine::Tween _wallHealthPunch;
    engine::Tween _wallDamageTweens[3];
    engine::RoutineHandle _messageRoutine;
};

}  // namespace Ombrel::Gameplay
