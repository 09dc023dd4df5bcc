// price_tag.cpp -- affordable and unaffordable price buttons.
#include "screens/upgrade/price_tag.h"

#include "engine/localisation/localisation.h"
#include "engine/scene/scene_object.h"

namespace Ombrel::UI {

// Paints a price button for the two cases and answers a tap on one the coins do not cover; the
// button is tinted, not disabled, so that tap still arrives.
void ShowPriceAffordable(engine::ui::Button* button, engine::ui::Text* cost, bool affordable) {
    if (cost)
        cost->color = affordable ? kAffordablePrice : kUnaffordablePrice;
    if (button)
        button->colors.normalColor = affordable ? engine::Color::White() : kUnaffordableFace;
}

// Both pointers are needed, since the button's transform becomes the toast's parent.
void SayNotEnoughCoins(Toast* toast, engine::ui::Button* pressed) {
    if (toast && pressed)
        toast->Show(pressed->GetTransform(),
                    engine::Localisation::Shared().Translate("upgrade_screen_not_enough_coins"));
}

}  // namespace Ombrel::UI
