// play_store.h -- the store over the in-app purchase service: it registers the real-money
// offers as consumable products, prices them from the service, starts purchases, and grants
// what the service delivers, also a payment left undelivered by an earlier run. A delivered
// purchase is verified first, granted once per transaction and saved before the service is
// told it is complete.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "monetisation/store/i_store.h"
#include "monetisation/store/purchases_handler.h"
#include "services/purchases/purchase_service.h"
#include "services/purchases/receipt_verifier.h"

namespace Ombrel::Controllers::Store {

class PlayStore final : public IStore,
                        public Corvane::Runtime::Purchases::IStoreListener,
                        public std::enable_shared_from_this<PlayStore> {
    struct Key {};

public:
    using Service = Corvane::Runtime::Purchases::IPurchaseService;
    using Verifier = Corvane::Runtime::Purchases::IReceiptVerifier;
    // Message of a purchase whose receipt did not verify.
    static constexpr const char* kReceiptRefused = "Receipt refused";

    // Builds the store and starts the service unless it already answered; the store listens
    // for as long as it lives.
    static std::shared_ptr<PlayStore> Create(PurchasesHandler handler,
                                             std::vector<std::shared_ptr<const Model::Iap>> iaps,
                                             std::shared_ptr<Service> service,
                                             std::shared_ptr<Verifier> verifier);
    PlayStore(Key, PurchasesHandler handler, std::vector<std::shared_ptr<const Model::Iap>> iaps,
              std::shared_ptr<Service> service, std::shared_ptr<Verifier> verifier);

    // IStore
    std::string GetFormattedPrize(const Model::Iap& product) override;
    void PurchaseProduct(std::shared_ptr<const Model::Iap> product,
                         PurchaseCallback callback) override;
    void RestoreTransactions(PurchaseCallback callback) override;

    // The service's listener
    void OnInitialized(Corvane::Runtime::Purchases::IStoreController& controller) override;
    void OnInitializeFailed(Corvane::Runtime::Purchases::InitializationFailureReason reason,
                            const std::optional<std::string>& message) override;
    Corvane::Runtime::Purchases::ProcessPurchaseResult ProcessPurchase(
        const Corvane::Runtime::Purchases::PurchaseEvent& purchase) override;
    void OnPurchaseFailed(
        const Corvane::Runtime::Purchases::Product& product,
        const Corvane::Runtime::Purchases::PurchaseFailureDescription& failure) override;
    // The older form, with the reason alone.
    void OnPurchaseFailed(const Corvane::Runtime::Purchases::Product& product,
                          Corvane::Runtime::Purchases::PurchaseFailureReason reason);

    bool IsInitialized() const;
    PurchasesHandler& Handler() { return _handler; }

private:
    void RequestProducts();
    void CallPurchaseCallback(const PurchaseResultData& result);
    void Deliver(const Corvane::Runtime::Purchases::PurchaseEvent& purchase,
                 const std::shared_ptr<const Model::Iap>& offer,
                 const Corvane::Runtime::Purchases::ReceiptVerdict& verdict);
    void Confirm(const std::string& transactionId);
    void Waiting(const std::string& transactionId, const std::shared_ptr<const Model::Iap>& offer);

    PurchasesHandler _handler;
    std::weak_ptr<Service> _service;
    std::shared_ptr<Verifier> _verifier;
    // The service's controller once it answered; used only while the service lives.
    Corvane::Runtime::Purchases::IStoreController* m_StoreController = nullptr;
    std::vector<Corvane::Runtime::Purchases::Product> _products;
    std::vector<std::shared_ptr<const Model::Iap>> _iaps;
    std::vector<std::string> _productIds;
    std::map<std::string, std::shared_ptr<const Model::Iap>> _purchasesByCode;
    PurchaseCallback _purchaseCallback;
    PurchaseCallback _restoreCallback;
    // Set while the service waits for ProcessPurchase to return: a grant finished by then is
    // answered "complete" instead of confirmed later.
    bool _processing = false;
    bool _completedWhileProcessing = false;
    // Transactions being checked (the service may deliver one again meanwhile), and those the
    // screen already heard are pending: their later grant answers no newer request.
    std::set<std::string> _verifying;
    std::set<std::string> _reportedPending;
};

}  // namespace Ombrel::Controllers::Store
