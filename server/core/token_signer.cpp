// token_signer.cpp -- "v1.<player>.<expiry>.<mac>", the MAC in base64url over the first three.
#include "server/core/token_signer.h"

#include <charconv>
#include <vector>

#include "server/core/crypto.h"

namespace Bastion::Server {
namespace {

// Issues and verifies tokens that need no storage on the server. Issue signs the version, id and
// expiry; Check tests the shape, recomputes the MAC over the same text and looks at the expiry
// last, so the claims are filled in just for a token whose MAC matched.
constexpr std::string_view kVersion = "v1";
constexpr std::size_t kMaxTokenLength = 512;

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // For the last part `end` is npos, and substr cuts the huge count to what is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

bool IsPlayerIdText(std::string_view id) {
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string TokenSigner::Issue(std::string_view playerId, std::int64_t expiresAtSeconds) const {
    // The id has to pass IsPlayerIdText, or Check will call the token malformed.
    std::string body = std::string(kVersion) + "." + std::string(playerId) + "." +
                       std::to_string(expiresAtSeconds);
    return body + "." + Crypto::Base64UrlEncode(Crypto::HmacSha256(_key, body));
}

TokenClaims TokenSigner::Check(std::string_view token, std::int64_t nowSeconds) const {
    TokenClaims claims;
    if (token.size() > kMaxTokenLength) {
        return claims;
    }
    const auto parts = Split(token, '.');
    if (parts.size() != 4 || parts[0] != kVersion || !IsPlayerIdText(parts[1])) {
        return claims;
    }
    std::int64_t expires = 0;
    const auto [end, error] =
        std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), expires);
    // The number must fill the whole part: "12x" stops at the x and is refused.
    if (error != std::errc{} || end != parts[2].data() + parts[2].size() || parts[2].empty()) {
        return claims;
    }
    const auto mac = Crypto::Base64UrlDecode(parts[3]);
    if (!mac) {
        return claims;
    }
    // The signed text exactly as received: all that stands before the last dot.
    const std::string_view body = token.substr(0, token.size() - parts[3].size() - 1);
    if (!Crypto::ConstantTimeEqual(*mac, Crypto::HmacSha256(_key, body))) {
        claims.check = TokenCheck::BadSignature;
        return claims;
    }
    claims.playerId = std::string(parts[1]);
    claims.expiresAtSeconds = expires;
    // With an expiry of 100 the token is Valid at 99 and Expired at 100.
    claims.check = expires > nowSeconds ? TokenCheck::Valid : TokenCheck::Expired;
    return claims;
}

}  // namespace Bastion::Server
