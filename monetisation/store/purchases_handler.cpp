// purchases_handler.cpp -- grant, mark, save.
#include "monetisation/store/purchases_handler.h"

#include "monetisation/store/purchase_actions.h"

namespace Ombrel::Controllers::Store {

// Applies an offer's action to the shared progress and saves at once. The overload taking a
// transaction id first looks for that id's mark in the statistics.
void PurchasesHandler::HandlePurchase(const Model::Iap& purchase) {
    if (purchase.Action)
        PurchaseActions::Execute(*purchase.Action, _data->gameProgress);
    Model::SaveFile::PersistentData::Save(*_data);
}

PurchasesHandler::Grant PurchasesHandler::HandlePurchase(const Model::Iap& purchase,
                                                         const std::string& transactionId) {
    if (WasGranted(transactionId))
        return Grant::AlreadyGranted;
    if (purchase.Action)
        PurchaseActions::Execute(*purchase.Action, _data->gameProgress);
    // Set before Save so that grant and mark share one write; id 42 gives the key
    // purchase_granted:42. An offer without an action is marked too.
    _data->stats.stats.Set(kGrantedPrefix + transactionId, 1);
    return Model::SaveFile::PersistentData::Save(*_data) ? Grant::Granted : Grant::NotSaved;
}

bool PurchasesHandler::WasGranted(const std::string& transactionId) const {
    return _data->stats.stats.Contains(kGrantedPrefix + transactionId);
}

}  // namespace Ombrel::Controllers::Store
