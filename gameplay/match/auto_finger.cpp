/*
 * Plays the shooting turn and the backup buttons by making the calls a touch would cause. Play is
 * a press, hold and release cycle kept in `_pressedAt`, where a negative value means no finger is
 * down; the aim is chosen once at the press and reused until the release. CallIfUseful tries once
 * per turn to open a slot, and Update then works the open panel. Both reach the slots through
 * SlotUi, which returns null for inactive ones.
 */
#include "gameplay/match/auto_finger.h"

#include <exception>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/board/board.h"
#include "gameplay/board/piece.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/shooting/player.h"
#include "presentation/hud/backup_ui.h"
#include "presentation/hud/gameplay_view.h"

namespace Ombrel::Gameplay {

namespace {
constexpr float kAimDistance = 3.0f;  // how far above the muzzle the finger presses
}

void AutoFinger::Play(Player& player, float now, float holdSeconds) {
    const engine::Vector3 p = player.GetTransform().Position();
    if (_pressedAt < 0.0f) {
        // `now` must not be negative, or the next call would take the finger as lifted and press
        // again. Pressed at 10.0 with a hold of 0.5, the first call at 10.5 or later releases.
        _pressedAt = now;
        const AutoAim::Choice c = _aim.Choose(player);
        _point = {p.x + c.direction.x * kAimDistance, p.y + c.direction.y * kAimDistance};
        player.UpdateInputWorld(true, true, false, _point);
        return;
    }
    if (now - _pressedAt < holdSeconds) {
        player.UpdateInputWorld(false, true, false, _point);
        return;
    }
    _pressedAt = -1.0f;
    player.UpdateInputWorld(false, false, true, _point);
    // A release the shooter refused (too close under it) still fires straight up.
    if (!player.IsShooting())
        player.ShootAt({p.x, p.y + kAimDistance});
}

// --- the backup hand

namespace {

UI::BackupUI* SlotUi(UI::Gameplay::GameplayView& hud, int slot) {
    engine::SceneObject* o = slot == 0 ? hud.Rockets.Get() : hud.Bomber.Get();
    return o && o->ActiveInHierarchy() ? o->GetComponent<UI::BackupUI>() : nullptr;
}

bool Shown(const engine::Handle<engine::ui::Button>& b) {
    return b.Get() && b->GetObject().ActiveInHierarchy();
}

// The number a HUD text shows, or -1.
int ShownNumber(const engine::Handle<engine::ui::Text>& text) {
    if (!text.Get())
        return -1;
    // stoi throws on text without a leading number and on values too large for an int; both end as
    // -1.
    try {
        return std::stoi(text->GetText());
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

bool AutoBackup::Useful(const GameController& controller) {
    const Board* board = controller.board.Get();
    if (!board)
        return false;
    for (const auto& h : controller.ActivePieces())
        if (const Piece* p = h.Get(); p && p->IsAlive() && p->Row() >= board->rows - 2)
            return true;
    return false;
}

bool AutoBackup::CallIfUseful(const GameController& controller, UI::Gameplay::GameplayView& hud) {
    if (_triedThisTurn || !controller.IsPlayerTurn() || !Useful(controller))
        return false;
    // Set before a slot is found, so a turn without a usable button is not searched again.
    _triedThisTurn = true;
    for (int i = 0; i < 2; ++i) {
        // With `_nextSlot` at 1 the order is 1, then 0.
        const int slot = (_nextSlot + i) % 2;
        UI::BackupUI* ui = SlotUi(hud, slot);
        engine::ui::Button* button = ui ? ui->CallBackupButton.Get() : nullptr;
        if (!button || !button->interactable())
            continue;
        _nextSlot = (slot + 1) % 2;
        button->onPointerDown.Invoke();
        return true;
    }
    return false;
}

void AutoBackup::Update(UI::Gameplay::GameplayView& hud) {
    for (int slot = 0; slot < 2; ++slot) {
        UI::BackupUI* ui = SlotUi(hud, slot);
        engine::SceneObject* panel = ui ? ui->BackupPanel.Get() : nullptr;
        if (!panel || !panel->ActiveInHierarchy())
            continue;
        // An unreadable number is -1. The `cost >= 0` test below matters because -1 orbs would
        // otherwise cover a cost of -1.
        const int orbs = ShownNumber(hud.orbsText);
        const int cost = ShownNumber(ui->OrbsCost);
        if (Shown(ui->FreeButton))
            ui->FreeButton->onClick.Invoke();
        else if (Shown(ui->OrbButton) && cost >= 0 && orbs >= cost)
            ui->OrbButton->onClick.Invoke();
        else if (Shown(ui->CloseButton))
            ui->CloseButton->onClick.Invoke();
        return;
    }
}

}  // namespace Ombrel::Gameplay
