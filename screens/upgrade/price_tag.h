// price_tag.h -- how a price button tells the player whether the coins cover it.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "screens/upgrade/toast.h"

namespace Ombrel::UI {

// The price reads normally on the button's face when the player has the coins.
inline constexpr engine::Color kAffordablePrice = engine::Color::White();
// Light red: still readable with the ink outline on a dimmed face.
inline constexpr engine::Color kUnaffordablePrice = engine::Color::FromBytes(0xff, 0x6b, 0x6b);
// The face of a price button the coins do not cover, greyed but still pressable so that
// a tap can say why nothing was bought.
inline constexpr engine::Color kUnaffordableFace = engine::Color::FromBytes(0x8c, 0x8c, 0x96);

// Colours `cost` and tints `button` for a price the player can or cannot afford.
void ShowPriceAffordable(engine::ui::Button* button, engine::ui::Text* cost, bool affordable);

// Answers a tap on a price the coins do not cover with a message over that button.
void SayNotEnoughCoins(Toast* toast, engine::ui::Button* pressed);

}  // namespace Ombrel::UI
