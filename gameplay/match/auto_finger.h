// auto_finger.h -- the automatic aim played like a finger: it presses at the chosen point, holds
// while the aim lines show, and releases to fire, through the same input path as a player. Its
// other hand calls a backup from the HUD when one is paid for and useful.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "gameplay/match/auto_aim.h"

namespace Ombrel::UI::Gameplay {
class GameplayView;
}

namespace Ombrel::Gameplay {

class GameController;
class Player;

class AutoFinger {
public:
    explicit AutoFinger(std::uint32_t seed) : _aim(seed) {}

    // Once a frame while it is the player's turn; `now` in game seconds. Releases `holdSeconds`
    // after pressing.
    void Play(Player& player, float now, float holdSeconds);
    // Outside the player's turn: the next turn starts with a new press.
    void Lift() { _pressedAt = -1.0f; }
    bool Pressing() const { return _pressedAt >= 0.0f; }

private:
    AutoAim _aim;
    float _pressedAt = -1.0f;
    engine::Vector2 _point;
};

// Presses the HUD's backup buttons as a player would: on a turn where a piece stands one row
// from the wall, it opens a usable slot and pays with the free use or with orbs (never an
// advert); a panel it cannot pay for it closes, and it tries no more that turn.
class AutoBackup {
public:
    // At the start of the player's turn, before the finger presses: true when it pressed a
    // slot (the finger waits).
    bool CallIfUseful(const GameController& controller, UI::Gameplay::GameplayView& hud);
    // Every frame: works an open panel, one press a frame.
    void Update(UI::Gameplay::GameplayView& hud);
    // The turn is over: the next one may call again.
    void TurnEnded() { _triedThisTurn = false; }

    // A piece one row from the wall (or on it).
    static bool Useful(const GameController& controller);

private:
    bool _triedThisTurn = false;
    int _nextSlot = 0;  // alternates, so both slots get used
};

}  // namespace Ombrel::Gameplay
