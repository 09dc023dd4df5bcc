// embedded_receipt_verifier.h -- checks the embedded store's receipts on the device, with the
// key the store signed them with.
#pragma once

#include <memory>

#include "services/purchases/receipt_signer.h"
#include "services/purchases/receipt_verifier.h"

namespace Corvane::Runtime::Purchases {

class EmbeddedReceiptVerifier final : public IReceiptVerifier {
public:
    explicit EmbeddedReceiptVerifier(std::shared_ptr<const ReceiptSigner> signer)
        : _signer(std::move(signer)) {}
    void Verify(const PurchaseEvent& purchase, std::function<void(ReceiptVerdict)> done,
                std::function<void()> waiting) override;

private:
    std::shared_ptr<const ReceiptSigner> _signer;
};

}  // namespace Corvane::Runtime::Purchases
