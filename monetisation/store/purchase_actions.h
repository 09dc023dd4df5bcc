// purchase_actions.h -- the rules of the three offer kinds on the player's progress: whether
// an offer can be carried out now, and carrying it out.
#pragma once

#include "model/config/game/purchase_action.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Controllers::Store::PurchaseActions {

// BuyOrbs and DisableAds always; ExchangeOrbs while the orbs cover its cost.
bool CanExecute(const IPurchaseAction& action, const Model::SaveFile::GameProgress& data);
// Grants the offer (does not save).
void Execute(const IPurchaseAction& action, Model::SaveFile::GameProgress& data);

const BuyOrbs* AsBuyOrbs(const IPurchaseAction* action);
const DisableAds* AsDisableAds(const IPurchaseAction* action);
const ExchangeOrbs* AsExchangeOrbs(const IPurchaseAction* action);

}  // namespace Ombrel::Controllers::Store::PurchaseActions
