// token_signer.h -- short-lived session tokens: the player id and an expiry, signed with
// HMAC-SHA256 under the server key. Any instance holding the key checks any instance's token.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Bastion::Server {

enum class TokenCheck { Valid, Malformed, BadSignature, Expired };

struct TokenClaims {
    TokenCheck check = TokenCheck::Malformed;
    std::string playerId;
    std::int64_t expiresAtSeconds = 0;
};

class TokenSigner {
public:
    explicit TokenSigner(std::string key) : _key(std::move(key)) {}

    std::string Issue(std::string_view playerId, std::int64_t expiresAtSeconds) const;
    TokenClaims Check(std::string_view token, std::int64_t nowSeconds) const;

private:
    std::string _key;
};

}  // namespace Bastion::Server
