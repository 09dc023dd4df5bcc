// dummy_store.cpp -- grant, save, report.
#include "monetisation/store/dummy_store.h"

#include "monetisation/store/price_text.h"

namespace Ombrel::Controllers::Store {

// Completes each request within the call itself: a purchase goes through the handler and then to
// the callback, which may be empty.
std::string DummyStore::GetFormattedPrize(const Model::Iap& product) {
    return FallbackPrice(product.cost);
}

void DummyStore::PurchaseProduct(std::shared_ptr<const Model::Iap> product,
                                 PurchaseCallback callback) {
    // Granted before the report, so the callback runs after the handler has finished.
    if (product)
        _handler.HandlePurchase(*product);
    if (callback)
        callback({PurchaseResult::SUCCESS, {}, product});
}

// Restores nothing and reports success with a null product.
void DummyStore::RestoreTransactions(PurchaseCallback callback) {
    if (callback)
        callback({PurchaseResult::SUCCESS, {}, nullptr});
}

}  // namespace Ombrel::Controllers::Store
