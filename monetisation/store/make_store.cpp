// make_store.cpp -- which store the run gets.
#include "monetisation/store/make_store.h"

#include "monetisation/store/dummy_store.h"
#include "monetisation/store/play_store.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::Store {

// The handler takes over the save data before the choice, because either store is built from it. A
// missing root and a root without a purchase service lead to the same offline store.
std::shared_ptr<IStore> MakeStore(std::shared_ptr<Model::SaveFile::PersistentData> data,
                                  const std::vector<std::shared_ptr<const Model::Iap>>& iaps) {
    PurchasesHandler handler(std::move(data));
    auto* root = Corvane::Runtime::CvMain::Inst();
    if (root == nullptr || !root->Purchases())
        return std::make_shared<DummyStore>(std::move(handler));
    // Create, unlike a bare constructor call, also registers the store with the service.
    return PlayStore::Create(std::move(handler), iaps, root->Purchases(), root->ReceiptVerifier());
}

}  // namespace Ombrel::Controllers::Store
