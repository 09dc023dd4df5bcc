// purchase_service.h -- the in-app purchase service as the game sees it: configure the
// products, initialise with a listener, start purchases, confirm delivered ones. The embedded
// service implements it; a platform store can sit behind the same calls. Every answer reaches
// the listener on the main thread, from Update, never inside the call that asked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/purchases/store_products.h"

namespace Corvane::Runtime::Purchases {

// The products the game registers, in order.
struct ConfigurationBuilder {
    struct Entry {
        std::string id;
        ProductType type = ProductType::Consumable;
    };
    std::vector<Entry> products;
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        products.push_back({std::move(id), type});
        return *this;
    }
};

enum class ProcessPurchaseResult {
    Complete,  // granted and kept: the store may forget it
    Pending,   // the game confirms it later (ConfirmPendingPurchase), or it comes again
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const std::vector<Product>& AllProducts() const = 0;
    // Null when the store has no product of that id.
    virtual const Product* WithId(std::string_view id) const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    // The game has granted and kept the transaction: the store will not deliver it again.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason,
                                    const std::optional<std::string>& message) = 0;
    virtual ProcessPurchaseResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product,
                                  const PurchaseFailureDescription& failure) = 0;
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    // Starts the service; the listener hears OnInitialized or OnInitializeFailed. The listener
    // may go at any time (it is held weakly). Once initialised, a new listener is answered
    // OnInitialized again and receives whatever is still undelivered.
    virtual void Initialize(std::weak_ptr<IStoreListener> listener,
                            const ConfigurationBuilder& configuration) = 0;
    // Null until initialised.
    virtual IStoreController* Controller() = 0;
    // Main-thread pump: answers due by now are delivered here.
    virtual void Update(double realDeltaSeconds) = 0;
};

}  // namespace Corvane::Runtime::Purchases
