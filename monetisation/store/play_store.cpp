// play_store.cpp -- prices, purchases, deliveries and the log lines of each.
#include "monetisation/store/play_store.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/util/debug_log.h"
#include "monetisation/store/price_text.h"

namespace Ombrel::Controllers::Store {

namespace Purchases = Corvane::Runtime::Purchases;
using Util::DebugLog;

// Building takes two steps because weak_from_this() yields an empty pointer until a shared_ptr
// owns the store. The constructor only keeps its arguments and lists the product ids;
// RequestProducts registers the listener once make_shared has returned.
std::shared_ptr<PlayStore> PlayStore::Create(PurchasesHandler handler,
                                             std::vector<std::shared_ptr<const Model::Iap>> iaps,
                                             std::shared_ptr<Service> service,
                                             std::shared_ptr<Verifier> verifier) {
    auto store = std::make_shared<PlayStore>(Key{}, std::move(handler), std::move(iaps),
                                             std::move(service), std::move(verifier));
    store->RequestProducts();
    return store;
}

PlayStore::PlayStore(Key, PurchasesHandler handler,
                     std::vector<std::shared_ptr<const Model::Iap>> iaps,
                     std::shared_ptr<Service> service, std::shared_ptr<Verifier> verifier)
    : _handler(std::move(handler)),
      _service(service),
      _verifier(std::move(verifier)),
      _iaps(std::move(iaps)) {
    DebugLog::Write("OBIAP PlayStore created");
    DebugLog::Write("OBIAP IAPs: " + std::to_string(_iaps.size()));
    // Null offers are skipped here and again in OnInitialized, so _iaps may hold them without a
    // product id ever coming from one.
    for (const auto& iap : _iaps)
        if (iap)
            _productIds.push_back(iap->GoogleCode);
}

// The service gets only a weak pointer to its listener, and the store holds the service weakly
// too, so neither keeps the other alive. Without a service m_StoreController stays null and
// PurchaseProduct refuses its requests.
void PlayStore::RequestProducts() {
    auto service = _service.lock();
    if (!service) {
        DebugLog::Write("OBIAP no purchase service: every purchase fails");
        return;
    }
    Purchases::ConfigurationBuilder builder;
    for (const std::string& id : _productIds)
        builder.AddProduct(id, Purchases::ProductType::Consumable);
    // A controller that is already there means the service has answered before, so the list is
    // logged for a first request only.
    if (service->Controller() == nullptr) {
        std::string requested = "OBIAP Products requested:\n\n";
        for (const std::string& id : _productIds)
            requested += id + "\n";
        DebugLog::Write(requested);
    }
    // An initialised service answers this store again, with what it still has to deliver.
    service->Initialize(weak_from_this(), builder);
}

// The expiry test is needed beside the null test: m_StoreController is a raw pointer that is not
// cleared when the service goes away. An answer that brought no products also counts as not
// initialised.
bool PlayStore::IsInitialized() const {
    return m_StoreController != nullptr && !_service.expired() && !_products.empty();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Prices and purchases

std::string PlayStore::GetFormattedPrize(const Model::Iap& product) {
    // Worked out first because two paths need it: no products received yet, and products received
    // without this one.
    const std::string fallback = FallbackPrice(product.cost);
    if (_products.empty()) {
        DebugLog::Write("Products not initialized from store. Could not get formatted prize for " +
                        product.GoogleCode + ".");
        return fallback;
    }
    for (const auto& p : _products)
        if (p.definition.id == product.GoogleCode)
            return p.metadata.localizedPriceString;
    DebugLog::Write("Product not found. Could not get formatted prize for " + product.GoogleCode +
                    ".");
    return fallback;
}

void PlayStore::PurchaseProduct(std::shared_ptr<const Model::Iap> product,
                                PurchaseCallback callback) {
    // An earlier restore request must not hear the result of this purchase, so its callback is
    // dropped before anything can answer.
    _restoreCallback = {};
    _purchaseCallback = std::move(callback);
    const std::string id = product ? product->GoogleCode : std::string();
    if (_verifier && !_verifier->Available()) {
        // No payment is taken that could not be checked: online play is switched off.
        DebugLog::Write("OBIAP Cannot purchase while receipts cannot be verified: " + id);
    } else if (IsInitialized() && _purchasesByCode.contains(id)) {
        DebugLog::Write("OBIAP Purchase started");
        // The lookup goes to the controller again rather than to _products, which is a copy taken
        // in OnInitialized and may be older than the controller's own state.
        const Purchases::Product* offered = m_StoreController->WithId(id);
        if (offered != nullptr && offered->availableToPurchase) {
            DebugLog::Write("OBIAP Purchasing product asychronously: '" + id + "'");
            // From here the callback stays stored. The result comes later through ProcessPurchase
            // or OnPurchaseFailed, so returning now avoids the refusal below.
            m_StoreController->InitiatePurchase(*offered);
            return;
        }
        DebugLog::Write(
            "OBIAP FAIL. Not purchasing product, either is not found or is not available for "
            "purchase");
    } else {
        DebugLog::Write("OBIAP Cannot purchase: " + id);
    }
    // The refusals above all end here, so the callback runs before PurchaseProduct returns.
    // Callers must have their own state ready before the call.
    CallPurchaseCallback({PurchaseResult::FAILED, kCannotPurchase, product});
}

void PlayStore::RestoreTransactions(PurchaseCallback callback) {
    _restoreCallback = std::move(callback);
    DebugLog::Write("OBIAP Cannot restore ANDROID");
    CallPurchaseCallback({PurchaseResult::FAILED, kCannotPurchase, nullptr});
}

// Answers whoever is waiting and does nothing when nobody is, as when the service delivers a
// payment left from an earlier run before any request was made.
void PlayStore::CallPurchaseCallback(const PurchaseResultData& result) {
    if (_purchaseCallback) {
        // The member is emptied before the call so that a callback which starts another purchase
        // can store its own callback without losing it afterwards. The explicit reset is needed
        // because a moved-from std::function has an unspecified value.
        PurchaseCallback callback = std::move(_purchaseCallback);
        _purchaseCallback = {};
        callback(result);
    }
    if (_restoreCallback) {
        // Calling through a copy keeps the function alive even if it replaces _restoreCallback
        // while it runs.
        PurchaseCallback restore = _restoreCallback;  // it stays
        restore(result);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The service's answers

void PlayStore::OnInitialized(Purchases::IStoreController& controller) {
    DebugLog::Write("OnInitialized: PASS");
    // Set before the offers are matched; with a non-empty product list this is what turns
    // IsInitialized true.
    m_StoreController = &controller;
    _products = controller.AllProducts();
    std::string received = "OBIAP Products data received\n\n";
    for (const auto& p : _products)
        received += p.definition.id + " " + p.definition.storeSpecificId + "\n";
    DebugLog::Write(received);
    // Rebuilt from nothing on each answer, so an offer whose product is no longer returned stops
    // being sold. With offers A and B and only product A received, the map holds A alone, and a
    // request for B is refused.
    _purchasesByCode.clear();
    for (const auto& iap : _iaps) {
        if (!iap)
            continue;
        const bool known = std::any_of(_products.begin(), _products.end(), [&](const auto& p) {
            return p.definition.id == iap->GoogleCode;
        });
        if (known)
            _purchasesByCode[iap->GoogleCode] = iap;
    }
}

// Only logs. The controller and products keep their values, so after a first failure prices stay
// on the fallback and purchases are refused.
void PlayStore::OnInitializeFailed(Purchases::InitializationFailureReason reason,
                                   const std::optional<std::string>& message) {
    std::string line =
        "OnInitializeFailed InitializationFailureReason:" + std::string(Purchases::NameOf(reason));
    if (message)
        line += ", message:" + *message;
    DebugLog::Write(line);
}

Purchases::ProcessPurchaseResult PlayStore::ProcessPurchase(
    const Purchases::PurchaseEvent& purchase) {
    const std::string& id = purchase.product.definition.id;
    DebugLog::Write("OBIAP_Purchase succesful: " + id);
    if (purchase.product.definition.type != Purchases::ProductType::Consumable) {
        CallPurchaseCallback({PurchaseResult::SUCCESS, {}, nullptr});
        return Purchases::ProcessPurchaseResult::Complete;
    }
    // The offer is found by product id, not by the request that is waiting, because a delivery may
    // belong to an earlier run. Without an offer or a verifier nothing is granted, and Pending
    // leaves the purchase unfinished.
    auto found = _purchasesByCode.find(id);
    if (found == _purchasesByCode.end() || !_verifier) {
        // Kept by the service: a later run that sells this product grants it.
        engine::Log::Error("OBIAP no offer for the delivered product " + id +
                           "; it stays with the store");
        return Purchases::ProcessPurchaseResult::Pending;
    }
    // The insert doubles as the test: a second delivery of the same transaction finds its id
    // present and starts no second check. Deliver removes the id when the verdict arrives.
    if (!_verifying.insert(purchase.transactionId).second)
        return Purchases::ProcessPurchaseResult::Pending;  // its check is still running
    // Both flags must be set before Verify, which may call back before it returns. Confirm reads
    // _processing to choose between the return value and a later call to the controller.
    _processing = true;
    _completedWhileProcessing = false;
    std::weak_ptr<PlayStore> self = weak_from_this();
    std::shared_ptr<const Model::Iap> offer = found->second;
    const std::string transactionId = purchase.transactionId;
    // The callbacks may run after this method has returned, so they copy the purchase, the id and
    // the offer instead of referring to them. The weak pointer lets a late verdict arrive
    // harmlessly after the store is gone.
    _verifier->Verify(
        purchase,
        [self, purchase, offer](Purchases::ReceiptVerdict verdict) {
            if (auto store = self.lock())
                store->Deliver(purchase, offer, verdict);
        },
        [self, transactionId, offer] {
            if (auto store = self.lock())
                store->Waiting(transactionId, offer);
        });
    _processing = false;
    // If the verdict came inside Verify and the grant was saved, Confirm has set the flag and the
    // answer is Complete. If the verdict is still to come, the answer is Pending and Deliver
    // confirms the transaction later.
    return _completedWhileProcessing ? Purchases::ProcessPurchaseResult::Complete
                                     : Purchases::ProcessPurchaseResult::Pending;
}

// Uses up the waiting callback, and records the id so that Deliver knows this purchase has had its
// answer. The id stays in _verifying, because the check is still open.
void PlayStore::Waiting(const std::string& transactionId,
                        const std::shared_ptr<const Model::Iap>& offer) {
    DebugLog::Write("OBIAP transaction " + transactionId +
                    " is paid; it is granted once its receipt is verified");
    _reportedPending.insert(transactionId);
    CallPurchaseCallback({PurchaseResult::FAILED, kPurchasePending, offer});
}

void PlayStore::Deliver(const Purchases::PurchaseEvent& purchase,
                        const std::shared_ptr<const Model::Iap>& offer,
                        const Purchases::ReceiptVerdict& verdict) {
    // Removed whatever the verdict, so a refused or unsaved transaction can be checked again when
    // it is redelivered. For the next step, a transaction reported as pending gives an erase count
    // of 1 and answer is false; one never reported gives 0 and answer is true.
    _verifying.erase(purchase.transactionId);
    // The screen was told it is pending; a request made since is another purchase's.
    const bool answer = _reportedPending.erase(purchase.transactionId) == 0;
    if (!verdict.genuine) {
        // Not confirmed: the store keeps the payment (to refund or deliver again).
        engine::Log::Error("OBIAP receipt refused for " + purchase.product.definition.id + " (" +
                           purchase.transactionId + "): " + verdict.reason);
        if (answer)
            CallPurchaseCallback({PurchaseResult::FAILED, kReceiptRefused, offer});
        return;
    }
    // The handler's answer decides about confirmation: Granted and AlreadyGranted confirm,
    // NotSaved does not. Confirming before the grant is on record would end redelivery while a
    // crash could still lose the purchase.
    switch (_handler.HandlePurchase(*offer, purchase.transactionId)) {
        case PurchasesHandler::Grant::Granted:
            Confirm(purchase.transactionId);
            if (answer)
                CallPurchaseCallback({PurchaseResult::SUCCESS, {}, offer});
            else
                DebugLog::Write("OBIAP pending transaction " + purchase.transactionId +
                                " verified and granted");
            break;
        case PurchasesHandler::Grant::AlreadyGranted:
            DebugLog::Write("OBIAP transaction " + purchase.transactionId +
                            " was granted before; acknowledged");
            Confirm(purchase.transactionId);
            break;
        case PurchasesHandler::Grant::NotSaved:
            // The player has it now; the store delivers it again at the next start, and the
            // next save that succeeds records it.
            engine::Log::Error("OBIAP the grant of " + purchase.transactionId +
                               " is not saved yet; the store keeps it");
            if (answer)
                CallPurchaseCallback({PurchaseResult::SUCCESS, {}, offer});
            break;
    }
}

// While ProcessPurchase is on the stack, its return value carries the completion, so only a flag
// is set. Afterwards the controller is asked directly, fetched anew from a locked service instead
// of through m_StoreController.
void PlayStore::Confirm(const std::string& transactionId) {
    if (_processing) {
        _completedWhileProcessing = true;
        return;
    }
    if (auto service = _service.lock())
        if (auto* controller = service->Controller())
            controller->ConfirmPendingPurchase(transactionId);
}

void PlayStore::OnPurchaseFailed(const Purchases::Product& product,
                                 const Purchases::PurchaseFailureDescription& failure) {
    DebugLog::Write(engine::Format(
        "OnPurchaseFailed: FAIL. Product: '{0}', PurchaseFailureReason: {1}",
        product.definition.storeSpecificId, std::string(Purchases::NameOf(failure.reason))));
    // The text is the reason's name, followed by a colon and the service's message when there is
    // one. It reaches the screen's analytics unchanged.
    std::string message(Purchases::NameOf(failure.reason));
    if (!failure.message.empty())
        message += ": " + failure.message;
    // A product that matches no offer still gets its failure reported, with a null Purchase.
    auto found = _purchasesByCode.find(product.definition.id);
    CallPurchaseCallback({PurchaseResult::FAILED, message,
                          found != _purchasesByCode.end() ? found->second : nullptr});
}

// Wraps the reason in a description with an empty message, so the other overload adds no colon and
// both forms share one path.
void PlayStore::OnPurchaseFailed(const Purchases::Product& product,
                                 Purchases::PurchaseFailureReason reason) {
    OnPurchaseFailed(product, Purchases::PurchaseFailureDescription{product.definition.id, reason,
                                                                    std::string()});
}

}  // namespace Ombrel::Controllers::Store
