// embedded_receipt_verifier.cpp -- the HMAC check, answered at once.
#include "services/purchases/embedded_receipt_verifier.h"

namespace Corvane::Runtime::Purchases {

// Gives its verdict before the call returns: done runs on the caller's stack and waiting is left
// unused. The tests go from missing key to empty receipt to mismatch, so the reason names the
// first obstacle met, and genuine is set only when all three are passed.
void EmbeddedReceiptVerifier::Verify(const PurchaseEvent& purchase,
                                     std::function<void(ReceiptVerdict)> done,
                                     std::function<void()> /*waiting: never*/) {
    ReceiptVerdict verdict;
    if (!_signer || !_signer->HasKey()) {
        verdict.reason = "no receipt key to check against";
    } else if (purchase.receipt.empty()) {
        verdict.reason = "the purchase carries no receipt";
    } else if (!_signer->Verify(purchase.transactionId, purchase.product.definition.id,
                                purchase.receipt)) {
        verdict.reason = "the receipt does not match its transaction";
    } else {
        verdict.genuine = true;
    }
    done(std::move(verdict));
}

}  // namespace Corvane::Runtime::Purchases
