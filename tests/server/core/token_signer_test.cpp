/*
 * Checks that a token signer accepts its own tokens until they expire and refuses altered, foreign
 * and malformed ones, and that the base64 helpers round-trip and reject loose spellings. The
 * current time is an argument in seconds, so no test depends on a clock.
 */
#include "server/core/token_signer.h"

#include <gtest/gtest.h>

#include "server/core/crypto.h"

namespace Bastion::Server {
namespace {

constexpr const char* kPlayer = "0f8e2a6c-1b2d-4c3e-8f90-a1b2c3d4e5f6";

TEST(TokenSigner, ChecksWhatItIssued) {
    const TokenSigner signer(std::string(64, 'k'));
    const auto claims = signer.Check(signer.Issue(kPlayer, 2000), 1000);
    EXPECT_EQ(claims.check, TokenCheck::Valid);
    EXPECT_EQ(claims.playerId, kPlayer);
    EXPECT_EQ(claims.expiresAtSeconds, 2000);
    // The expiry second itself is already too late: a token that expires at 2000 is valid at 1000
    // and expired at 2000.
    EXPECT_EQ(signer.Check(signer.Issue(kPlayer, 2000), 2000).check, TokenCheck::Expired);
}

TEST(TokenSigner, RefusesForgeries) {
    const TokenSigner signer(std::string(64, 'k'));
    const TokenSigner other(std::string(64, 'x'));
    const std::string token = signer.Issue(kPlayer, 2000);
    // Another player's id or a later expiry under the old MAC.
    std::string otherPlayer = token;
    // A token reads v1.player.expiry.mac, so index 3 is the first character of the player id. The
    // choice between two digits guarantees a change whatever the id starts with.
    otherPlayer[3] = otherPlayer[3] == '0' ? '1' : '0';
    std::string later = token;
    later.replace(later.find(".2000."), 6, ".9000.");
    EXPECT_EQ(signer.Check(otherPlayer, 1000).check, TokenCheck::BadSignature);
    EXPECT_EQ(signer.Check(later, 1000).check, TokenCheck::BadSignature);
    EXPECT_EQ(signer.Check(other.Issue(kPlayer, 2000), 1000).check, TokenCheck::BadSignature);
    const std::vector<std::string> bad = {"",
                                          "v1",
                                          "v1.a.b.c",
                                          "v2" + token.substr(2),
                                          token + ".x",
                                          token.substr(0, token.size() - 1) + "=",
                                          std::string(600, 'a')};
    // Only "not Valid" is required here, which leaves the signer free to choose the kind of
    // refusal.
    for (const std::string& text : bad) {
        EXPECT_NE(signer.Check(text, 1000).check, TokenCheck::Valid) << text;
    }
}

TEST(Crypto, Base64UrlRoundTripsAndRefusesNonCanonicalText) {
    // Lengths 0 to 39 cover empty input and each remainder modulo 3, where the encoded tail
    // differs.
    for (std::size_t n = 0; n < 40; ++n) {
        const std::string bytes = Crypto::RandomBytes(n);
        EXPECT_EQ(Crypto::Base64UrlDecode(Crypto::Base64UrlEncode(bytes)), bytes);
    }
    EXPECT_FALSE(Crypto::Base64UrlDecode("a"));     // a dangling character
    // Two characters carry 12 bits for one byte. "AB" is 000000 000001, so the four spare bits are
    // not zero; the canonical text for that byte is "AA".
    EXPECT_FALSE(Crypto::Base64UrlDecode("AB"));    // stray bits set
    EXPECT_FALSE(Crypto::Base64UrlDecode("A+/A"));  // the standard alphabet
    EXPECT_EQ(Crypto::Base64Decode("aGk="), "hi");
}

}  // namespace
}  // namespace Bastion::Server
