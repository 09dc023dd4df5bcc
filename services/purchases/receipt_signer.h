// receipt_signer.h -- signs and checks the embedded store's receipts: an HMAC-SHA256 over the
// transaction and its product, keyed by a secret kept in the data folder (owner-only, 0600).
// The key never leaves this object: not in a log, not in a message.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::Runtime::Purchases {

class ReceiptSigner {
public:
    static constexpr const char* kKeyFileName = "purchase_receipts.key";
    static constexpr std::size_t kKeyBytes = 32;

    // The key lives in `dataFolder`; it is read (or made) on first use, so a service that is
    // never started leaves no file behind.
    explicit ReceiptSigner(std::filesystem::path dataFolder, bool durableWrites = true)
        : _folder(std::move(dataFolder)), _durable(durableWrites) {}

    // Reads the key, making one when there is none. A key file that others may read is
    // narrowed to its owner. Without a usable key nothing is signed and nothing verifies.
    bool HasKey() const;
    // Why there is no key (empty when there is one).
    const std::string& Problem() const;
    // Lower-case hex; empty without a key.
    std::string Sign(const std::string& transactionId, const std::string& productId) const;
    // Compares in constant time.
    bool Verify(const std::string& transactionId, const std::string& productId,
                const std::string& receipt) const;

private:
    void LoadKey() const;

    std::filesystem::path _folder;
    bool _durable;
    mutable bool _loaded = false;
    mutable std::vector<unsigned char> _key;
    mutable std::string _problem;
};

}  // namespace Corvane::Runtime::Purchases
