// store_signing_key.h -- the embedded store's own signing key, standing in for a platform store's:
// it signs each purchase record (RSA-SHA1, the form the game's server checks), so a server that
// trusts the embedded store can verify its receipts. The private half stays owner-only (0600) in
// its file; the public half is written beside it ("<file>.pub") for the server's operator. Made
// on first use, never logged.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>

namespace Corvane::Runtime::Purchases {

class StoreSigningKey {
public:
    static constexpr const char* kFileName = "purchase_store_key.pem";

    explicit StoreSigningKey(std::filesystem::path file, bool durableWrites = true);
    ~StoreSigningKey();
    StoreSigningKey(const StoreSigningKey&) = delete;
    StoreSigningKey& operator=(const StoreSigningKey&) = delete;

    // Starts making a key on a worker thread when there is none yet, so that the first use
    // does not hold the main thread for the generation (a tenth of a second or more).
    void Prepare();
    // Reads the key, making one (and its public file) when there is none.
    bool HasKey() const;
    // Why there is no key (empty when there is one).
    const std::string& Problem() const;
    // The base64 RSA-SHA1 signature of `data`; empty without a key.
    std::string Sign(const std::string& data) const;
    // PEM ("-----BEGIN PUBLIC KEY-----"); empty without a key.
    std::string PublicPem() const;
    std::filesystem::path PublicFile() const;

private:
    struct Key;
    void Load() const;

    std::filesystem::path _file;
    bool _durable;
    mutable bool _loaded = false;
    mutable std::unique_ptr<Key> _key;
    mutable std::string _problem;
    // A key being made by Prepare(); taken by the first use.
    mutable std::future<std::unique_ptr<Key>> _making;
};

}  // namespace Corvane::Runtime::Purchases
