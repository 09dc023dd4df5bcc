// game_controller_hud.cpp -- the controller's side of the HUD: the values it lays out, the view's
// texts and panels when a view is attached, the wall damage popup and the debug strip.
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
// Stands in when the localisation has no text for the term. LayoutShots fills the first slot with
// the shots left and the second with the total, so 3 used of 10 reads "7/10".
const std::string kShotsFormat = "{0}/{1}";
constexpr float kMessageSeconds = 2.5f;  // an in-match message stays this long
constexpr float kPopupRise = 150.0f;     // reference units the wall damage popup rises

// A handle that resolves to null is skipped, so callers can pass panels that are unset or already
// gone.
void SetActive(const engine::Handle<engine::SceneObject>& h, bool active) {
    if (auto* o = h.Get())
        o->SetActive(active);
}
}  // namespace

// Empties the connection list first, so that after a second call it holds just the connections
// made for the current view. The click handlers capture the raw this, so the connections must not
// outlive the controller.
void GameController::ConnectView() {
    _viewConnections.clear();
    if (auto* view = ui.Get()) {
        if (auto* b = view->destroyActiveBallsButton.Get())
            _viewConnections.push_back(b->onClick.Connect([this] { DestroyActiveBullets(); }));
        if (auto* b = view->pauseButton.Get())
            _viewConnections.push_back(b->onClick.Connect([this] { PauseGame(); }));
    }
    if (auto* debug = debugUi.Get()) {
        // The handler keeps the member pointer by value, because action is a parameter of wire and
        // is gone by the time of a click. Buttons that are not there are passed over.
        auto wire = [this](engine::Handle<engine::ui::Button>& button,
                           void (GameController::*action)()) {
            if (auto* b = button.Get())
                _viewConnections.push_back(
                    b->onClick.Connect([this, action] { (this->*action)(); }));
        };
        wire(debug->waveUp, &GameController::DebugWaveUp);
        wire(debug->stageUp, &GameController::DebugStageUp);
        wire(debug->cycleWeapon, &GameController::DebugCycleWeapon);
        wire(debug->powerUp, &GameController::DebugPowerUp);
        wire(debug->shotsUp, &GameController::DebugShotsUp);
        wire(debug->advance, &GameController::DebugAdvance);
        wire(debug->nextStage, &GameController::DebugNextStage);
        // The strip starts hidden; its buttons are already wired, so showing it later needs no
        // further setup.
        debug->GetObject().SetActive(false);
    }
}

// Decides which panels belong to the mode and the character, then runs the single layouts for the
// values. Each of those six ends in HudChanged, so a listener is called six times and sees the
// later values refreshed only in the later calls.
void GameController::LayoutAll() {
    const bool waves = _mode == GameMode::Regular || _mode == GameMode::Emergency;
    hud.wavePanelShown = waves;
    hud.levelCounterShown = !waves;
    // Cleared first, so a character without a message panel of its own leaves the name empty and
    // the three panels below are switched off.
    hud.messagePanel.clear();
    if (character &&
        (character->name == "Dash" || character->name == "Kripp" || character->name == "Trix"))
        hud.messagePanel = character->name;
    if (auto* view = ui.Get()) {
        SetActive(view->wavePanel, waves);
        if (auto* level = view->endlessLevel.Get())
            level->GetObject().SetActive(!waves);
        SetActive(view->endlessNewLevel, false);
        SetActive(view->ingameMessage, false);
        SetActive(view->ingameMessageDash, hud.messagePanel == "Dash");
        SetActive(view->ingameMessageKripp, hud.messagePanel == "Kripp");
        SetActive(view->ingameMessageTrix, hud.messagePanel == "Trix");
        if (auto* shotsText = view->challengesShotsText.Get())
            shotsText->GetObject().SetActive(_mode == GameMode::Challenge);
        if (auto* bar = view->currentWaveBar.Get())
            bar->UpdateWaveCount(static_cast<int>(_enemies.size()));
        // Transparent rather than inactive: PlayWallDamageAnimation raises the alpha again and
        // never touches the active flag.
        if (auto* damage = view->wallDamageText.Get())
            damage->color.a = 0.0f;
    }
    LayoutStage();
    LayoutWave();
    LayoutAttackPower();
    LayoutWallHealth();
    LayoutShots();
    LayoutDebug();
}

// The stage is counted from zero in wave modes, so stage 4 shows "5" now and "6" next. The texts
// go into hud before the view is looked at and are therefore right without one.
void GameController::LayoutStage() {
    auto* view = ui.Get();
    switch (_mode) {
        case GameMode::Regular:
        case GameMode::Emergency:
            hud.currentStageText = std::to_string(stage + 1);
            hud.nextStageText = std::to_string(stage + 2);
            if (view) {
                if (auto* t = view->currentStageText.Get())
                    t->SetText(hud.currentStageText);
                if (auto* t = view->nextStageText.Get())
                    t->SetText(hud.nextStageText);
            }
            break;
        case GameMode::Endless:
        case GameMode::Challenge:
            // Endless counts from the stage the run began at: starting at 10, stage 12 is level 3.
            // Challenge shows its stage number unchanged.
            hud.levelNumber = _mode == GameMode::Endless ? stage - _startingStage + 1 : stage;
            if (view)
                if (auto* t = view->endlessLevel.Get())
                    t->SetParameter("LEVEL_NUMBER", std::to_string(hud.levelNumber));
            break;
    }
    HudChanged();
}

void GameController::LayoutWave() {
    hud.currentWave = wave;
    if (auto* view = ui.Get())
        if (auto* bar = view->currentWaveBar.Get())
            bar->SetCurrentWave(wave);
    HudChanged();
}

// Without a gun the sprite name is empty and the power 0.
void GameController::LayoutAttackPower() {
    hud.attackPowerSprite = gun ? gun->powerSprite : std::string();
    hud.attackPower = gun ? gun->GetAttackPower(power, shots) : 0;
    if (auto* view = ui.Get()) {
        if (auto* t = view->attackPowerText.Get())
            t->SetText(std::to_string(hud.attackPower));
        // With an empty name, or a name the match art has no sprite for, the image keeps the
        // sprite it had.
        if (auto* image = view->attackPowerImage.Get(); image && !hud.attackPowerSprite.empty())
            if (auto sprite = MatchArt::Of(GetScene()).Sprite(hud.attackPowerSprite))
                image->sprite = sprite;
    }
    HudChanged();
}

void GameController::LayoutWallHealth() {
    // Damage can take the health below zero; the HUD stops at 0.
    const int shown = std::max(0, wallHealth);
    // Must be worked out before the next line overwrites the value last shown.
    const bool changed = shown != hud.wallHealth;
    hud.wallHealth = shown;
    // Only ever rises here, so it keeps the highest health shown and not the present one.
    hud.wallHealthMax = std::max(hud.wallHealthMax, shown);
    if (auto* view = ui.Get()) {
        if (auto* t = view->wallHealthText.Get()) {
            t->SetText(std::to_string(shown));
            // The punch needs a new number and at least one counted punch, so filling in the
            // health before any hit does not animate the text.
            if (changed && hud.wallHealthPunches > 0) {
                // Ends a punch still running and restores the scale, so that quick hits each start
                // from normal size and do not build on a text that is already enlarged.
                _wallHealthPunch.Complete();
                t->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
                _wallHealthPunch =
                    tw::PunchScale(t->GetTransform(), {1.2f, 1.2f, 0.0f}, 0.5f, 10, 1.0f);
            }
        }
    }
    HudChanged();
}

void GameController::LayoutShots() {
    // Without a config both numbers are built from a total of 0. The text is laid out in every
    // mode, and LayoutAll shows it in challenge matches only.
    const int shotCount = _config ? _config->ChallengesModeConfig.ShotCount.Value() : 0;
    const std::string format =
        engine::Localisation::Shared().Find(kShotsTerm).value_or(kShotsFormat);
    hud.shotsText = engine::Format(format, shotCount - _challengeShots, shotCount);
    if (auto* view = ui.Get())
        if (auto* t = view->challengesShotsText.Get())
            t->SetText(hud.shotsText);
    HudChanged();
}

void GameController::LayoutDebug() {
    hud.debugStatsText = "POWER: " + std::to_string(power) + "\nSHOTS: " + std::to_string(shots);
    if (auto* debug = debugUi.Get())
        if (auto* t = debug->statsText.Get())
            t->SetText(hud.debugStatsText);
    HudChanged();
}

// The listener is optional. It runs inside the layout call that changed the values, before that
// call returns.
void GameController::HudChanged() {
    if (hudChanged)
        hudChanged(hud);
}

// The term is recorded even when there is no view; the text, the panel and the timer need one.
void GameController::ShowIngameMessage(const std::string& term) {
    hud.ingameMessage = term;
    hud.messages.push_back(term);
    if (auto* view = ui.Get()) {
        if (auto* t = view->ingameMessageText.Get())
            t->SetText(engine::Localisation::Shared().Translate(term, term));
        SetActive(view->ingameMessage, true);
        // Without the stop, the timer of an earlier message would hide this one too soon: with
        // messages at 0 s and 2 s, the second would vanish at 2.5 s after half a second.
        _messageRoutine.Stop();
        _messageRoutine = StartRoutine(HideMessageLater(kMessageSeconds));
    }
    HudChanged();
}

engine::Routine GameController::HideMessageLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The view is looked up after the wait, not before, since it may be gone by then. The
    // new-level banner is hidden along with the message.
    if (auto* view = ui.Get()) {
        SetActive(view->ingameMessage, false);
        SetActive(view->endlessNewLevel, false);
    }
}

// Zero or negative damage shows nothing and is not counted as a popup.
void GameController::PlayWallDamageAnimation(int damage) {
    if (damage <= 0)
        return;
    hud.wallDamageText = std::string("-").append(std::to_string(damage));
    hud.wallDamagePopups += 1;
    if (auto* view = ui.Get()) {
        auto* text = view->wallDamageText.Get();
        auto* rect = view->wallDamageTransform.Get();
        if (text && rect) {
            // Has to come before the resting position is read below. Completing the rise runs its
            // OnComplete, which puts the text back home; otherwise a hit in mid-rise would take
            // the raised position as home and the popup would climb with each quick hit.
            for (auto& t : _wallDamageTweens)
                t.Complete();
            text->SetText(hud.wallDamageText);
            text->color.a = 1.0f;
            // Half a second of delay and half a second of fading end together with the one-second
            // growth and rise.
            _wallDamageTweens[0] =
                tw::Fade(*text, 0.0f, 0.5f).SetDelay(0.5f).SetEase(engine::Ease::OutQuad);
            // The last popup left the scale at 1.5, so it is reset before growing again.
            rect->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            _wallDamageTweens[1] =
                tw::Scale(rect->GetTransform(), 1.5f, 1.0f).SetEase(engine::Ease::OutQuad);
            // Copied for the callback, which runs after this function has returned. With home.y at
            // 40 the text rises to 190 and is then put back to 40.
            const engine::Vector2 home = rect->anchoredPosition;
            _wallDamageTweens[2] =
                tw::AnchorPosY(*rect, home.y + kPopupRise, 1.0f)
                    .SetEase(engine::Ease::OutQuad)
                    .OnComplete([h = engine::Handle<engine::ui::RectTransform>(rect), home] {
                        // The rect may be destroyed while the tween runs, hence the handle instead
                        // of the pointer.
                        if (auto* r = h.Get())
                            r->anchoredPosition = home;
                    });
        }
    }
    HudChanged();
}

}  // namespace Ombrel::Gameplay
