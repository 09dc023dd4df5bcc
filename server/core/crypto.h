// crypto.h -- the few OpenSSL primitives the server uses, over strings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Bastion::Server::Crypto {

std::string HmacSha256(std::string_view key, std::string_view message);  // 32 raw bytes
std::string Sha256(std::string_view data);                               // 32 raw bytes
std::string RandomBytes(std::size_t count);  // from the system's CSPRNG; throws on failure
bool ConstantTimeEqual(std::string_view a, std::string_view b);

std::string Hex(std::string_view bytes);
std::string Base64UrlEncode(std::string_view bytes);  // no padding
std::optional<std::string> Base64UrlDecode(std::string_view text);
std::optional<std::string> Base64Decode(std::string_view text);  // standard alphabet, padded

// A new random version-4 UUID, lower case.
std::string NewUuid();

// RSA signature over `data` with SHA-1 (the store's receipt scheme), the key in PEM or as the
// base64 DER that store consoles hand out.
bool VerifyRsaSha1(std::string_view publicKey, std::string_view data, std::string_view signature);

}  // namespace Bastion::Server::Crypto
