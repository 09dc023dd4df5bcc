// store_products.h -- what an in-app purchase service knows of its products and tells of
// a purchase: definitions, prices in the player's locale, failures and delivered payments.
#pragma once

#include <string>
#include <string_view>

namespace Corvane::Runtime::Purchases {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

std::string_view NameOf(InitializationFailureReason reason);
std::string_view NameOf(PurchaseFailureReason reason);

struct ProductDefinition {
    std::string id;               // the game's product id
    std::string storeSpecificId;  // the id at the store (the same for the embedded service)
    ProductType type = ProductType::Consumable;
};

struct ProductMetadata {
    std::string localizedPriceString;  // "$0.99", "R$ 4,90"
    std::string localizedTitle;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
};

struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

// A payment the store took: the game grants it, then confirms it. Delivered again (at the
// next start-up at the latest) until it is confirmed.
struct PurchaseEvent {
    Product product;
    std::string transactionId;  // unique per payment
    std::string receipt;        // the store's signature over the transaction
    // The store's purchase record and its base64 signature, for a server to check ("" when the
    // store gave none).
    std::string purchaseData;
    std::string signature;
};

}  // namespace Corvane::Runtime::Purchases
