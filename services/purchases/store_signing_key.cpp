// store_signing_key.cpp -- the key file (PEM, PKCS#8) and the signature (OpenSSL EVP).
#include "services/purchases/store_signing_key.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "engine/core/atomic_file.h"

namespace Corvane::Runtime::Purchases {

namespace {

// Loads or creates an RSA private key kept in a PEM file and signs data with it. Sign and
// PublicPem both go through HasKey, which runs Load once per object. Load takes the key from disk
// when the file exists; otherwise it stores one that Prepare began or that it generates on the
// spot. The outcome stays in _key and _problem, so a failed load is not repeated by the same
// object. These members are filled without a lock, so first uses must not overlap.
constexpr mode_t kOwnerOnly = 0600;
constexpr int kKeyBits = 2048;

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

// BIO_get_mem_data hands out a pointer into the BIO's own buffer, so the bytes are copied before
// the BIO is freed.
std::string Drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

}  // namespace

struct StoreSigningKey::Key {
    EVP_PKEY* pkey = nullptr;
    // EVP_PKEY_free accepts null, so a Key whose generation or parsing failed can be destroyed as
    // it is.
    ~Key() { EVP_PKEY_free(pkey); }
};

StoreSigningKey::StoreSigningKey(std::filesystem::path file, bool durableWrites)
    : _file(std::move(file)), _durable(durableWrites) {}

// Defined here because the unique_ptr needs the complete Key, which the header only declares. If a
// generation is still running, the future from std::async waits for it on destruction.
StoreSigningKey::~StoreSigningKey() = default;

void StoreSigningKey::Prepare() {
    std::error_code error;
    if (_loaded || _making.valid() || std::filesystem::exists(_file, error))
        return;
    _making = std::async(std::launch::async, [] {
        auto key = std::make_unique<Key>();
        key->pkey = EVP_RSA_gen(kKeyBits);
        return key;
    });
}

std::filesystem::path StoreSigningKey::PublicFile() const {
    std::filesystem::path pub = _file;
    pub += ".pub";
    return pub;
}

bool StoreSigningKey::HasKey() const {
    Load();
    return _key != nullptr;
}

const std::string& StoreSigningKey::Problem() const {
    Load();
    return _problem;
}

void StoreSigningKey::Load() const {
    if (_loaded)
        return;
    // Set before the work, because PublicPem below calls HasKey and so Load again; without the
    // flag that would recurse.
    _loaded = true;
    // get() waits for the worker and leaves the future invalid.
    std::unique_ptr<Key> key = _making.valid() ? _making.get() : std::make_unique<Key>();
    std::error_code error;
    if (std::filesystem::exists(_file, error)) {
        struct stat info {};
        // Mode 0644 gives 044 under the mask and is narrowed to 0600; a file already at 0600 gives
        // 0 and is left alone.
        if (::stat(_file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            ::chmod(_file.c_str(), kOwnerOnly);
        std::ifstream in(_file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        // The BIO reads from text without copying it, so text must outlive it.
        Bio bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
        // No pass phrase: OpenSSL would otherwise ask for one on the terminal.
        pem_password_cb* none = [](char*, int, int, void*) { return 0; };
        EVP_PKEY_free(key->pkey);  // one made meanwhile yields to the file
        key->pkey = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, none, nullptr) : nullptr;
        if (key->pkey == nullptr || EVP_PKEY_get_base_id(key->pkey) != EVP_PKEY_RSA) {
            _problem = "the store key file " + _file.string() +
                       " is not an RSA key; purchases cannot be signed (delete it for a new one)";
            return;
        }
    } else {
        if (key->pkey == nullptr)
            key->pkey = EVP_RSA_gen(kKeyBits);
        Bio bio(BIO_new(BIO_s_mem()));
        if (key->pkey == nullptr || !bio ||
            PEM_write_bio_PrivateKey(bio.get(), key->pkey, nullptr, nullptr, 0, nullptr, nullptr) !=
                1) {
            _problem = "no store key could be made";
            return;
        }
        std::filesystem::create_directories(_file.parent_path(), error);
        if (auto failed =
                engine::WriteFileAtomically(_file, Drain(bio.get()), _durable, kOwnerOnly)) {
            _problem = "cannot keep the store key: " + *failed;
            return;
        }
    }
    // Moved into place before the public file is written, since PublicPem reads _key.
    _key = std::move(key);
    // The public half is not a secret; rewritten so it always matches the private one.
    if (auto failed = engine::WriteFileAtomically(PublicFile(), PublicPem(), _durable))
        _problem = "cannot write the store's public key: " + *failed;
}

std::string StoreSigningKey::Sign(const std::string& data) const {
    if (!HasKey())
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    std::size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The call with a null buffer only asks for the largest signature size; the second call signs
    // and sets the actual size.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha1(), nullptr, _key->pkey) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, bytes, data.size()) != 1)
        return {};
    std::vector<unsigned char> signature(size);
    if (EVP_DigestSign(ctx.get(), signature.data(), &size, bytes, data.size()) != 1)
        return {};
    // Base64 takes 4 characters per 3 bytes, rounded up: a 256-byte signature gives 4 * 86 = 344.
    std::string text(4 * ((size + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), signature.data(),
                                  static_cast<int>(size));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

std::string StoreSigningKey::PublicPem() const {
    if (!HasKey())
        return {};
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), _key->pkey) != 1)
        return {};
    return Drain(bio.get());
}

}  // namespace Corvane::Runtime::Purchases
