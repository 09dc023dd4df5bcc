// purchases_handler.h -- grants offers on the shared save and saves at once. A paid
// transaction is granted at most once: its id is kept in the save with the grant, in the same
// write, so a transaction the store delivers again is recognised.
#pragma once

#include <memory>
#include <string>

#include "model/config/game/iap.h"
#include "model/progress/persistent_data.h"

namespace Ombrel::Controllers::Store {

class PurchasesHandler {
public:
    // The statistics key that marks a granted transaction ("purchase_granted:<id>").
    static constexpr const char* kGrantedPrefix = "purchase_granted:";

    enum class Grant {
        Granted,         // granted and saved
        AlreadyGranted,  // this transaction was granted before: nothing changed
        NotSaved,        // granted, but the local save failed: not to be confirmed yet
    };

    explicit PurchasesHandler(std::shared_ptr<Model::SaveFile::PersistentData> data)
        : _data(std::move(data)) {}

    // Grants and saves (exchanges, offline builds).
    void HandlePurchase(const Model::Iap& purchase);
    // Grants a paid transaction once.
    Grant HandlePurchase(const Model::Iap& purchase, const std::string& transactionId);
    bool WasGranted(const std::string& transactionId) const;

    Model::SaveFile::PersistentData& Data() { return *_data; }

private:
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
};

}  // namespace Ombrel::Controllers::Store
