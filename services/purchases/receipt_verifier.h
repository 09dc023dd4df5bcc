// receipt_verifier.h -- decides whether a delivered purchase is genuine before the game
// grants it. The embedded service's receipts are checked on the device; a server check can
// take its place behind the same call, answering later on the main thread.
#pragma once

#include <functional>
#include <string>

#include "services/purchases/store_products.h"

namespace Corvane::Runtime::Purchases {

struct ReceiptVerdict {
    bool genuine = false;
    std::string reason;  // why not, for the log; never the receipt or a key
};

class IReceiptVerifier {
public:
    virtual ~IReceiptVerifier() = default;
    // Calls `done` exactly once, at once or later on the main thread. A check that cannot be
    // made now (its server is away) calls `waiting` once first and keeps trying on its own;
    // `done` follows whenever it can be made, which may be never in this run.
    virtual void Verify(const PurchaseEvent& purchase, std::function<void(ReceiptVerdict)> done,
                        std::function<void()> waiting) = 0;
    // False while no check can be made by the player's choice (online play switched off):
    // the store takes no new payment then.
    virtual bool Available() const { return true; }
};

}  // namespace Corvane::Runtime::Purchases
