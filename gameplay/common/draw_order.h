// draw_order.h -- the match's sorting orders, back to front, in one table so the pieces, the
// bullets, the powerups and the effects keep their places against each other.
#pragma once

namespace Ombrel::Gameplay::DrawOrder {

constexpr int BOARD = -50;
constexpr int MARKER = -10;
constexpr int MINE = -5;
constexpr int BLOB = -4;
constexpr int PIECE_BODY = 0;
constexpr int PIECE_FACE = 1;
constexpr int PIECE_PART = 2;
constexpr int PIECE_STATUS = 3;
constexpr int STATUS = PIECE_STATUS;
constexpr int PIECE_CANVAS = 10;
constexpr int AIM = 15;
constexpr int BULLET_GLOW = 20;
constexpr int BULLET_BODY = 21;
constexpr int ROCKET_TRAIL = 24;
constexpr int ROCKET = 25;
constexpr int LASER = 26;
constexpr int CHARACTER = 30;
constexpr int WEAPON = 31;
constexpr int EFFECT = 40;
constexpr int BOMB = 41;
constexpr int BOMBER = 45;
constexpr int BREEZE = 46;
constexpr int POPUP = 50;

}  // namespace Ombrel::Gameplay::DrawOrder
