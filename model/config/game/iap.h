// iap.h -- one store offer: a real-money product or an orbs-for-coins exchange.
#pragma once

#include <memory>
#include <string>

#include "model/config/game/purchase_action.h"

namespace Ombrel::Model {

struct Iap {
    std::string name;  // asset name
    // Price where the store has none of its own; the shown cost of an exchange offer.
    float cost = 0.0f;
    std::string GoogleCode;  // product id at the purchase service, and in analytics
    std::string Icon;
    std::string RewardCurrencyIcon;  // may be empty
    std::string CostCurrencyIcon;    // may be empty
    std::shared_ptr<const Controllers::Store::PurchaseActions::IPurchaseAction> Action;
};

}  // namespace Ombrel::Model
