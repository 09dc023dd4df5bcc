// match_hud_presenter.cpp -- the HUD's layout from the match flow's events.
#include "gameplay/match/match_hud_presenter.h"

#include <algorithm>
#include <string>

#include "engine/core/format.h"
#include "engine/localisation/localisation.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui_tween/ui_tweens.h"
#include "gameplay/common/match_art.h"
#include "gameplay/match/debug_gameplay_view.h"
#include "gameplay/match/game_controller.h"
#include "presentation/hud/gameplay_view.h"

namespace Ombrel::Gameplay {

using Model::SaveFile::GameMode;
namespace tw = engine::tween;

namespace {
const std::string kShotsTerm = "ingame_challenge_shots";
// Used when the localisation lacks the term: shots left, then the total.
const std::string kShotsFormat = "{0}/{1}";
// Compared exactly with the character's name. LayoutAll repeats the same names when it switches
// the view's panels, so a new entry needs a panel line there too.
const std::string kMessagePanels[] = {"Dash", "Kripp", "Trix"};
constexpr float kMessageSeconds = 2.5f;           // an in-match message stays this long
// Shorter than a message, but run on the same timer; see ShowEndlessNewLevel.
constexpr float kMessageSecondsForBanner = 2.0f;  // the endless new-level banner
constexpr float kPopupRise = 150.0f;              // reference units the wall damage popup rises

void SetActive(const engine::Handle<engine::SceneObject>& h, bool active) {
    if (auto* o = h.Get())
        o->SetActive(active);
}
}  // namespace

// [SECTION] wiring

void MatchHudPresenter::Awake() {
    // Without a match nothing is subscribed or wired, and State() answers with a default state. No
    // layout happens here; the first full one comes with OnMatchStarted.
    GameController* flow = match.Get();
    if (!flow)
        return;
    Subscribe(*flow);
    ConnectView(*flow);
}

// The event handlers hold a raw this, so they must be dropped before the presenter goes away.
void MatchHudPresenter::OnDestroy() {
    _subscriptions.clear();
    _viewConnections.clear();
}

// Ties each event of the flow to the layout it affects. The handlers read the new values back
// through State(), so the flow has to change its state before it raises the event.
void MatchHudPresenter::Subscribe(GameController& flow) {
    auto& s = _subscriptions;
    // Subscribing again replaces the old handlers; with both sets alive, counters such as the
    // popups would go up twice per event.
    s.clear();
    s.push_back(flow.OnMatchStarted.Subscribe([this] { LayoutAll(); }));
    s.push_back(flow.OnStateChanged.Subscribe([this](TurnState t) { LayoutTurn(t); }));
    s.push_back(flow.OnShotsChanged.Subscribe([this] { LayoutShots(); }));
    s.push_back(flow.OnStageChanged.Subscribe([this] { LayoutStage(); }));
    s.push_back(flow.OnWaveChanged.Subscribe([this] { LayoutWave(); }));
    // Power and shots feed both the debug text and the attack power, so both are laid out again.
    s.push_back(flow.OnGunStatsChanged.Subscribe([this] {
        LayoutDebug();
        LayoutAttackPower();
    }));
    s.push_back(flow.OnWallHealthChanged.Subscribe([this](bool hit) {
        // Raised before the layout, because LayoutWallHealth plays the punch only when the count
        // is above zero. Counted the other way round, the first hit of a match would not animate.
        if (hit)
            _hud.wallHealthPunches += 1;
        LayoutWallHealth();
    }));
    s.push_back(
        flow.OnWallDamaged.Subscribe([this](int damage) { PlayWallDamageAnimation(damage); }));
    s.push_back(
        flow.OnMessage.Subscribe([this](const std::string& term) { ShowIngameMessage(term); }));
    s.push_back(flow.OnEndlessNewLevel.Subscribe([this] { ShowEndlessNewLevel(); }));
    s.push_back(flow.OnSplatter.Subscribe([this](engine::Color c) { ShowSplatter(c); }));
}

// The clicks go straight to the controller's methods and not through the presenter, which only
// keeps the connections.
void MatchHudPresenter::ConnectView(GameController& flow) {
    _viewConnections.clear();
    // A click that comes after the controller is destroyed finds null in the handle and does
    // nothing.
    engine::Handle<GameController> target(&flow);
    auto wire = [this, target](engine::Handle<engine::ui::Button>& button,
                               void (GameController::*action)()) {
        // The click handler captures the handle and the member pointer by value; this is needed
        // only while wiring, to store the connection.
        if (auto* b = button.Get())
            _viewConnections.push_back(b->onClick.Connect([target, action] {
                if (GameController* gc = target.Get())
                    (gc->*action)();
            }));
    };
    if (auto* view = ui.Get()) {
        wire(view->destroyActiveBallsButton, &GameController::DestroyActiveBullets);
        wire(view->pauseButton, &GameController::PauseGame);
    }
    if (auto* debug = debugUi.Get()) {
        wire(debug->waveUp, &GameController::DebugWaveUp);
        wire(debug->stageUp, &GameController::DebugStageUp);
        wire(debug->cycleWeapon, &GameController::DebugCycleWeapon);
        wire(debug->powerUp, &GameController::DebugPowerUp);
        wire(debug->shotsUp, &GameController::DebugShotsUp);
        wire(debug->advance, &GameController::DebugAdvance);
        wire(debug->nextStage, &GameController::DebugNextStage);
        debug->GetObject().SetActive(false);
    }
}

// Gives the layouts a state to read in every case, so none of them has to test for a missing
// match. The shared default lives as long as the program, which makes returning it by reference
// valid.
const MatchState& MatchHudPresenter::State() const {
    static const MatchState none;
    const GameController* flow = match.Get();
    return flow ? flow->Match() : none;
}

// [SECTION] layout

void MatchHudPresenter::LayoutAll() {
    const MatchState& m = State();
    // Starts the match with fresh values: counters, recorded messages and the highest wall health
    // all go back to their defaults. With the punch count at 0, the LayoutWallHealth call below
    // fills in the health without animating, although the number changes from 0.
    _hud = MatchHud{};
    _hud.waveCount = m.gridRows;
    const bool waves = m.mode == GameMode::Regular || m.mode == GameMode::Emergency;
    _hud.wavePanelShown = waves;
    _hud.levelCounterShown = !waves;
    _hud.shotsCounterShown = m.mode == GameMode::Challenge;
    // A character whose name is not in the list, or no character, leaves the panel name empty, and
    // all three panels are switched off below.
    if (m.character)
        for (const std::string& panel : kMessagePanels)
            if (m.character->name == panel)
                _hud.messagePanel = panel;
    if (auto* view = ui.Get()) {
        SetActive(view->wavePanel, waves);
        if (auto* level = view->endlessLevel.Get())
            level->GetObject().SetActive(!waves);
        // Banner and message may still be showing from the match before.
        SetActive(view->endlessNewLevel, false);
        SetActive(view->ingameMessage, false);
        SetActive(view->ingameMessageDash, _hud.messagePanel == "Dash");
        SetActive(view->ingameMessageKripp, _hud.messagePanel == "Kripp");
        SetActive(view->ingameMessageTrix, _hud.messagePanel == "Trix");
        if (auto* shotsText = view->challengesShotsText.Get())
            shotsText->GetObject().SetActive(_hud.shotsCounterShown);
        if (auto* bar = view->currentWaveBar.Get())
            bar->UpdateWaveCount(m.gridRows);
        // Hidden by alpha alone; PlayWallDamageAnimation sets it back to 1 for the next popup.
        if (auto* damage = view->wallDamageText.Get())
            damage->color.a = 0.0f;
    }
    // The single layouts come last, since they fill in the _hud that was reset above.
    LayoutStage();
    LayoutWave();
    LayoutAttackPower();
    LayoutWallHealth();
    LayoutShots();
    LayoutDebug();
}

// The wave modes show the zero-based stage as this one and the next: stage 0 gives "1" and "2".
// The other two modes show one level number instead and leave these texts alone.
void MatchHudPresenter::LayoutStage() {
    const MatchState& m = State();
    auto* view = ui.Get();
    switch (m.mode) {
        case GameMode::Regular:
        case GameMode::Emergency:
            _hud.currentStageText = std::to_string(m.stage + 1);
            _hud.nextStageText = std::to_string(m.stage + 2);
            if (view) {
                if (auto* t = view->currentStageText.Get())
                    t->SetText(_hud.currentStageText);
                if (auto* t = view->nextStageText.Get())
                    t->SetText(_hud.nextStageText);
            }
            break;
        case GameMode::Endless:
        case GameMode::Challenge:
            // Endless levels count from the stage the run began at, so its first level is 1:
            // starting at 20, stage 22 gives 3. Challenge uses the stage as it is.
            _hud.levelNumber =
                m.mode == GameMode::Endless ? m.stage - m.startingStage + 1 : m.stage;
            if (view)
                if (auto* t = view->endlessLevel.Get())
                    t->SetParameter("LEVEL_NUMBER", std::to_string(_hud.levelNumber));
            break;
    }
    HudChanged();
}

void MatchHudPresenter::LayoutWave() {
    const int wave = State().wave;
    _hud.currentWave = wave;
    if (auto* view = ui.Get())
        if (auto* bar = view->currentWaveBar.Get())
            bar->SetCurrentWave(wave);
    HudChanged();
}

// No gun means an empty sprite name and power 0. The image is changed only when a name is set and
// the match art has a sprite for it, so it otherwise keeps the previous one.
void MatchHudPresenter::LayoutAttackPower() {
    const MatchState& m = State();
    _hud.attackPowerSprite = m.gun ? m.gun->powerSprite : std::string();
    _hud.attackPower = m.gun ? m.gun->GetAttackPower(m.power, m.shots) : 0;
    if (auto* view = ui.Get()) {
        if (auto* t = view->attackPowerText.Get())
            t->SetText(std::to_string(_hud.attackPower));
        if (auto* image = view->attackPowerImage.Get(); image && !_hud.attackPowerSprite.empty())
            if (auto sprite = MatchArt::Of(GetScene()).Sprite(_hud.attackPowerSprite))
                image->sprite = sprite;
    }
    HudChanged();
}

void MatchHudPresenter::LayoutWallHealth() {
    // The match lets the health fall below zero; the HUD and the wall art get 0 at the lowest.
    const int shown = std::max(0, State().wallHealth);
    // Compared before the stored value is replaced, or it would always be false.
    const bool changed = shown != _hud.wallHealth;
    _hud.wallHealth = shown;
    // Keeps the peak since LayoutAll. With 100 at the start, a hit of 30 leaves 70 shown against
    // 100, which is the scale the wall art is given.
    _hud.wallHealthMax = std::max(_hud.wallHealthMax, shown);
    if (auto* view = ui.Get()) {
        if (auto* t = view->wallHealthText.Get()) {
            t->SetText(std::to_string(shown));
            // Laying out an unchanged health, or the starting health before any hit, leaves the
            // text still.
            if (changed && _hud.wallHealthPunches > 0) {
                // Two hits within half a second overlap. The running punch is ended and the scale
                // put back to 1, so the second does not start from an enlarged text.
                _wallHealthPunch.Complete();
                t->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
                _wallHealthPunch =
                    tw::PunchScale(t->GetTransform(), {1.2f, 1.2f, 0.0f}, 0.5f, 10, 1.0f);
            }
        }
    }
    HudChanged();
}

void MatchHudPresenter::LayoutShots() {
    const MatchState& m = State();
    const std::string format =
        engine::Localisation::Shared().Find(kShotsTerm).value_or(kShotsFormat);
    // With 8 shots in the challenge and 5 used, the fallback format gives "3/8". The text is kept
    // current in every mode, though its label is active only in challenge matches.
    _hud.shotsText =
        engine::Format(format, m.challengeShotCount - m.challengeShots, m.challengeShotCount);
    if (auto* view = ui.Get())
        if (auto* t = view->challengesShotsText.Get())
            t->SetText(_hud.shotsText);
    HudChanged();
}

void MatchHudPresenter::LayoutDebug() {
    const MatchState& m = State();
    _hud.debugStatsText =
        "POWER: " + std::to_string(m.power) + "\nSHOTS: " + std::to_string(m.shots);
    if (auto* debug = debugUi.Get())
        if (auto* t = debug->statsText.Get())
            t->SetText(_hud.debugStatsText);
    HudChanged();
}

// Attacking turns the flag on, aiming keeps it, and every other state turns it off. Attacking
// followed directly by aiming therefore leaves it on, while an advance in between leaves it off.
void MatchHudPresenter::LayoutTurn(TurnState state) {
    // Aiming leaves the recall button as the state before left it.
    if (state == TurnState::Aiming)
        return;
    _hud.destroyActiveBallsInteractable = state == TurnState::Attacking;
    HudChanged();
}

// The layouts end here, but the art is redrawn only when the health differs from the one it last
// showed, so stage, shot or debug updates cost nothing. LayoutWallHealth sets the maximum before
// calling, so the art gets both numbers from the same update.
void MatchHudPresenter::HudChanged() {
    if (wallArt && _hud.wallHealth != _wallArtShown) {
        _wallArtShown = _hud.wallHealth;
        ShowWallHealth(*wallArt, _hud.wallHealth, _hud.wallHealthMax);
    }
}

// [SECTION] messages and effects

void MatchHudPresenter::ShowIngameMessage(const std::string& term) {
    _hud.ingameMessage = term;
    _hud.messages.push_back(term);
    if (auto* view = ui.Get()) {
        if (auto* t = view->ingameMessageText.Get())
            t->SetText(engine::Localisation::Shared().Translate(term, term));
        SetActive(view->ingameMessage, true);
        // Each message gets its full 2.5 s. Were the old timer left running, a message shown 1 s
        // after another would be hidden after 1.5 s.
        _messageRoutine.Stop();
        _messageRoutine = StartRoutine(HideMessageLater(kMessageSeconds));
    }
    HudChanged();
}

void MatchHudPresenter::ShowEndlessNewLevel() {
    _hud.endlessNewLevelShown = true;
    _hud.endlessNewLevels += 1;
    if (auto* view = ui.Get())
        if (auto* banner = view->endlessNewLevel.Get()) {
            banner->SetActive(true);
            // Banner and message share one timer, and starting it for one cancels it for the
            // other. With a message at 0 s and a banner at 1 s, the message does not go at 2.5 s;
            // both go at 3 s, when HideMessageLater hides the two together.
            _messageRoutine.Stop();
            _messageRoutine = StartRoutine(HideMessageLater(kMessageSecondsForBanner));
        }
}

// Raised by the flow when an exploding piece is killed. The count and the last colour are kept
// even if no view can draw the splatter.
void MatchHudPresenter::ShowSplatter(engine::Color color) {
    _hud.splatters += 1;
    _hud.splatterColor = color;
    if (auto* view = ui.Get())
        view->ShowSplatterGoo(color);
    HudChanged();
}

engine::Routine MatchHudPresenter::HideMessageLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Looked up after the wait because the view may have gone in the meantime. Both objects are
    // hidden, as the timer does not know which of them started it.
    if (auto* view = ui.Get()) {
        SetActive(view->ingameMessage, false);
        SetActive(view->endlessNewLevel, false);
    }
}

// Damage of 0 or less leaves the last text and the popup count as they were.
void MatchHudPresenter::PlayWallDamageAnimation(int damage) {
    if (damage <= 0)
        return;
    _hud.wallDamageText = std::string("-").append(std::to_string(damage));
    _hud.wallDamagePopups += 1;
    if (auto* view = ui.Get()) {
        auto* text = view->wallDamageText.Get();
        auto* rect = view->wallDamageTransform.Get();
        if (text && rect) {
            // Finishes the previous popup before anything is set. Its fade would otherwise go on
            // working against the new alpha, and its rise must first put the text back home, where
            // the position is read below.
            for (auto& t : _wallDamageTweens)
                t.Complete();
            text->SetText(_hud.wallDamageText);
            text->color.a = 1.0f;
            // The text stays solid for 0.5 s, then fades for 0.5 s, and so is gone just as the
            // growth and the rise end at 1 s.
            _wallDamageTweens[0] =
                tw::Fade(*text, 0.0f, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::OutQuad);
            // Undoes the 1.5 the last popup ended on.
            rect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            _wallDamageTweens[1] =
                tw::Scale(rect->GetTransform(), 1.5f, 1.0f).SetEase(engine::Ease::OutQuad);
            // Correct only while the rise is not running, which completing the tweens above
            // ensures. A hit at 60 units up would otherwise aim for 210 above the true place and
            // return to 60 above it.
            const engine::Vector2 home = rect->anchoredPosition;
            _wallDamageTweens[2] =
                tw::AnchorPosY(*rect, home.y + kPopupRise, 1.0f)
                    .SetEase(engine::Ease::OutQuad)
                    .OnComplete([h = engine::Handle<engine::ui::RectTransform>(rect), home] {
                        // Puts the text back for the next popup, through a handle since the rect
                        // may be destroyed during the tween.
                        if (auto* r = h.Get())
                            r->anchoredPosition = home;
                    });
        }
    }
    HudChanged();
}

}  // namespace Ombrel::Gameplay
