// dummy_store.h -- the store of builds without a purchase service: every purchase is granted
// at once, priced with the designers' fallback.
#pragma once

#include "monetisation/store/i_store.h"
#include "monetisation/store/purchases_handler.h"

namespace Ombrel::Controllers::Store {

class DummyStore final : public IStore {
public:
    explicit DummyStore(PurchasesHandler handler) : _handler(std::move(handler)) {}
    std::string GetFormattedPrize(const Model::Iap& product) override;
    void PurchaseProduct(std::shared_ptr<const Model::Iap> product,
                         PurchaseCallback callback) override;
    void RestoreTransactions(PurchaseCallback callback) override;

private:
    PurchasesHandler _handler;
};

}  // namespace Ombrel::Controllers::Store
