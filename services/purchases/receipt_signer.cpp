// receipt_signer.cpp -- the key file and the HMAC (OpenSSL).
#include "services/purchases/receipt_signer.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/core/atomic_file.h"

namespace Corvane::Runtime::Purchases {

namespace {

// Loads or makes the secret key and computes receipts with it. Each public call reaches LoadKey,
// which does its work once and leaves either a key or a problem text. Const methods fill that
// state without a lock, so the first call must not overlap another from a different thread.
constexpr mode_t kOwnerOnly = 0600;

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first: 0x3c becomes "3" and then "c".
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0f]);
    }
    return out;
}

}  // namespace

bool ReceiptSigner::HasKey() const {
    LoadKey();
    return !_key.empty();
}

const std::string& ReceiptSigner::Problem() const {
    LoadKey();
    return _problem;
}

void ReceiptSigner::LoadKey() const {
    if (_loaded)
        return;
    // Set before the attempt, so a failure sticks: later calls see the same problem and do not try
    // again.
    _loaded = true;
    const std::filesystem::path file = _folder / kKeyFileName;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        struct stat info {};
        // The mask covers the group and other bits: 0644 leaves 044 and is narrowed, 0600 leaves 0
        // and is not touched.
        if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            ::chmod(file.c_str(), kOwnerOnly);
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> key((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        // A file of the wrong length is reported and left in place, never replaced by a new key.
        if (key.size() != kKeyBytes) {
            _problem = "the receipt key file " + file.string() + " is not a key; receipts " +
                       "cannot be checked (delete it to start a new key)";
            return;
        }
        _key = std::move(key);
        return;
    }
    std::vector<unsigned char> key(kKeyBytes);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
        _problem = "no random bytes for a receipt key";
        return;
    }
    std::filesystem::create_directories(_folder, error);
    // The key is taken into use only after it is on disk; otherwise receipts signed now could not
    // be checked after a restart.
    if (auto failed = engine::WriteFileAtomically(file, key, _durable, kOwnerOnly)) {
        _problem = "cannot keep the receipt key: " + *failed;
        OPENSSL_cleanse(key.data(), key.size());
        return;
    }
    _key = std::move(key);
}

std::string ReceiptSigner::Sign(const std::string& transactionId,
                                const std::string& productId) const {
    if (!HasKey())
        return {};
    // The lengths go first, so no two (transaction, product) pairs sign the same text.
    const std::string message = "receipt-v1|" + std::to_string(transactionId.size()) + ":" +
                                transactionId + "|" + std::to_string(productId.size()) + ":" +
                                productId;
    // Sized for the largest digest OpenSSL has; SHA-256 fills 32 bytes, so a receipt is 64 hex
    // characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), _key.data(), static_cast<int>(_key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest,
             &length) == nullptr)
        return {};
    return Hex(digest, length);
}

bool ReceiptSigner::Verify(const std::string& transactionId, const std::string& productId,
                           const std::string& receipt) const {
    const std::string expected = Sign(transactionId, productId);
    // Without a key the expected text is empty, and an empty receipt would otherwise compare
    // equal. The sizes must also match because the comparison reads the same number of bytes from
    // both.
    if (expected.empty() || receipt.size() != expected.size())
        return false;
    return CRYPTO_memcmp(expected.data(), receipt.data(), expected.size()) == 0;
}

}  // namespace Corvane::Runtime::Purchases
