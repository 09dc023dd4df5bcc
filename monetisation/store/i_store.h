// i_store.h -- the store as the screens see it: a price text per offer, a purchase with its
// result, and a restore (not offered on this platform).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model/config/game/iap.h"

namespace Ombrel::Controllers::Store {

enum class PurchaseResult { SUCCESS = 0, FAILED = 1 };

struct PurchaseResultData {
    PurchaseResult Result = PurchaseResult::FAILED;
    std::string Message;
    std::shared_ptr<const Model::Iap> Purchase;  // the offer bought, when known
};

using PurchaseCallback = std::function<void(const PurchaseResultData&)>;

class IStore {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.Controllers.Store.IStore";
    virtual ~IStore() = default;
    virtual std::string GetFormattedPrize(const Model::Iap& product) = 0;
    // One request waits at a time: a new one replaces the callback of the one before.
    virtual void PurchaseProduct(std::shared_ptr<const Model::Iap> product,
                                 PurchaseCallback callback) = 0;
    virtual void RestoreTransactions(PurchaseCallback callback) = 0;
};

// The message of every purchase refused before it reaches the service.
inline constexpr const char* kCannotPurchase = "Cannot purchase";
// The message of a paid purchase whose receipt check waits (for the server): it is granted
// once the check is made, without the player.
inline constexpr const char* kPurchasePending = "Purchase pending";

}  // namespace Ombrel::Controllers::Store
