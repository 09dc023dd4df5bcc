// crypto.cpp -- OpenSSL behind small string functions.
#include "server/core/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <memory>
#include <stdexcept>

namespace Bastion::Server::Crypto {
namespace {

// Wraps OpenSSL calls and hand-written text codings so that callers deal only in strings. Digests,
// random data and decoded values are raw bytes held in a std::string, and Hex() or
// Base64UrlEncode() makes them printable. Decoders report bad input as nullopt and the signature
// check as false, while a failing HMAC or random generator throws. Both Base64 decoders share one
// strict routine, which also reads public keys given without PEM armour.
const unsigned char* Bytes(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Gives 0 to 63, or -1 for a character outside the alphabet; the two alphabets differ only in the
// characters for 62 and 63.
int Base64Value(char c, bool url) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == (url ? '-' : '+'))
        return 62;
    if (c == (url ? '_' : '/'))
        return 63;
    return -1;
}

// Each character adds 6 bits, and a byte is taken out once 8 are there. "TQ==" gives 19 and 16, so
// the buffer holds 1232 in 12 bits: the top 8 are 77, 'M', and 4 zero bits remain. Padding may be
// left out, so "TQ" decodes the same.
std::optional<std::string> DecodeBase64(std::string_view text, bool url) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '='; ++i) {
        const int v = Base64Value(text[i], url);
        if (v < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // After the first '=' only more of them may follow.
    for (; i < text.size(); ++i) {
        if (text[i] != '=') {
            return std::nullopt;
        }
    }
    // Six bits left over mean a lone last character, too little for a byte. Other leftover bits
    // must be zero: "TR==" leaves 1 in them and is refused, otherwise it would be a second
    // spelling of 'M'.
    if (bits >= 6 || (buffer & ((1u << bits) - 1)) != 0) {
        return std::nullopt;  // a dangling or non-canonical last character
    }
    return out;
}

struct PkeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

std::unique_ptr<EVP_PKEY, PkeyFree> ReadPublicKey(std::string_view text) {
    if (text.find("-----BEGIN") != std::string_view::npos) {
        std::unique_ptr<BIO, BioFree> bio(
            BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
        return std::unique_ptr<EVP_PKEY, PkeyFree>(
            PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    }
    std::string compact;
    // Keys are often pasted with line breaks, which DecodeBase64() would refuse.
    for (char c : text) {
        if (c != '\n' && c != '\r' && c != ' ') {
            compact += c;
        }
    }
    const auto der = DecodeBase64(compact, false);
    if (!der) {
        return nullptr;
    }
    // d2i_PUBKEY moves the pointer it is given past the data it read, so it gets a copy.
    const unsigned char* p = Bytes(*der);
    return std::unique_ptr<EVP_PKEY, PkeyFree>(
        d2i_PUBKEY(nullptr, &p, static_cast<long>(der->size())));
}

}  // namespace

std::string HmacSha256(std::string_view key, std::string_view message) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), Bytes(message),
              message.size(), out, &length)) {
        throw std::runtime_error("HMAC failed");
    }
    return std::string(reinterpret_cast<char*>(out), length);
}

std::string Sha256(std::string_view data) {
    unsigned char out[SHA256_DIGEST_LENGTH];
    SHA256(Bytes(data), data.size(), out);
    return std::string(reinterpret_cast<char*>(out), sizeof out);
}

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the random generator failed");
    }
    return out;
}

// The lengths are compared openly; for equal lengths the time does not depend on where the
// contents differ, so it does not show how much of a guess was right.
bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: a negative char shifted right would index before the table.
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

std::string Base64UrlEncode(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char b : bytes) {
        buffer = (buffer << 8) | b;
        bits += 8;
        // Two characters can come out for one byte: the third byte of a group meets 4 waiting
        // bits, which makes 12.
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    // The remaining 2 or 4 bits are filled up with zeros on the right and no '=' is added: 'M'
    // (77) gives 'T', then its last two bits 01 become 010000, 'Q'.
    if (bits > 0) {
        out += kAlphabet[(buffer << (6 - bits)) & 0x3F];
    }
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // The encoder writes no padding, so refusing it here leaves a value just one accepted
    // spelling.
    if (text.find('=') != std::string_view::npos) {
        return std::nullopt;
    }
    return DecodeBase64(text, true);
}

std::optional<std::string> Base64Decode(std::string_view text) {
    return DecodeBase64(text, false);
}

std::string NewUuid() {
    std::string b = RandomBytes(16);
    // A version 4 UUID has 4 as the high half of byte 6 and binary 10 as the top bits of byte 8;
    // 0xAB becomes 0x4B in the first and 0xFF becomes 0xBF in the second. The other 122 bits stay
    // random.
    b[6] = static_cast<char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<char>((b[8] & 0x3F) | 0x80);
    const std::string h = Hex(b);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
           "-" + h.substr(20);
}

// `signature` is raw bytes, so Base64 text must be decoded first. An unreadable key gives false,
// just as a wrong signature does.
bool VerifyRsaSha1(std::string_view publicKey, std::string_view data, std::string_view signature) {
    const auto key = ReadPublicKey(publicKey);
    if (!key) {
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha1(), nullptr, key.get()) != 1) {
        return false;
    }
    // OpenSSL may return a negative value for an error, which would count as true in a plain test,
    // so only 1 is accepted.
    return EVP_DigestVerify(ctx.get(), Bytes(signature), signature.size(), Bytes(data),
                            data.size()) == 1;
}

}  // namespace Bastion::Server::Crypto
