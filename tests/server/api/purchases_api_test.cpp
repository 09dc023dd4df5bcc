/*
 * Plays the part of the store: the test signs purchase data with its own RSA key and posts it to a
 * server that was given the public half and a package name. A receipt is granted when signature,
 * product, package and state all agree, and from then on it belongs to the player who used it
 * first. Holding the private key lets the test sign wrong contents too, which tells the checks on
 * the contents apart from the check on the signature.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "server/core/crypto.h"
#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

// A store key pair made for the test; the server gets only the public half.
class StoreKey {
public:
    StoreKey() : _key(EVP_RSA_gen(2048)) {}
    // The object owns the key. The tests keep each StoreKey in place as a local, because a copy
    // would free the same key a second time.
    ~StoreKey() { EVP_PKEY_free(_key); }
    std::string PublicPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, _key);
        char* data = nullptr;
        // The pointer leads into the BIO's own buffer, which has no closing zero, so the text is
        // copied by length before the BIO is freed.
        const long size = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<std::size_t>(size));
        BIO_free(bio);
        return pem;
    }
    // Signs with RSA over SHA-1 and returns the signature as Base64, the form in which the request
    // carries it. EVP_DigestSign runs twice: with a null buffer it only reports the largest
    // possible size, and the second call writes the signature and sets the real size, which the
    // resize then applies.
    std::string Sign(const std::string& data) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, _key);
        std::size_t size = 0;
        EVP_DigestSign(ctx, nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size());
        std::string signature(size, '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        EVP_MD_CTX_free(ctx);
        signature.resize(size);
        // A 2048-bit key gives 256 signature bytes, which become 344 Base64 characters and a
        // closing zero, so 1024 is ample. The returned count leaves out that zero.
        unsigned char out[1024];
        const int n = EVP_EncodeBlock(out, reinterpret_cast<const unsigned char*>(signature.data()),
                                      static_cast<int>(signature.size()));
        return std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
    }

private:
    EVP_PKEY* _key;
};

// The defaults describe a receipt that can be granted, so a test names only what it wants to be
// wrong. Equal arguments give equal text, which lets a caller build the data once to send and once
// more to sign.
std::string PurchaseData(const std::string& product, const std::string& token, int state = 0,
                         const std::string& package = "com.example.bastion") {
    return nlohmann::json{{"orderId", "GPA.1234"},  {"packageName", package},
                          {"productId", product},   {"purchaseTime", 1780488000000},
                          {"purchaseState", state}, {"purchaseToken", token}}
        .dump();
}

TEST(PurchasesApi, AReceiptIsGrantedOnceAndOnlyToOnePlayer) {
    const StoreKey store;
    TestServer server([&](ServerSettings& s) {
        s.api.storePublicKey = store.PublicPem();
        s.api.packageName = "com.example.bastion";
    });
    const SignedIn a = server.SignIn();
    const SignedIn b = server.SignIn();
    auto client = server.Client();
    const std::string data = PurchaseData("orbs_100", "token-1");
    // The receipt travels as a string inside the JSON because the signature covers its exact
    // bytes; as a nested object it could be written out differently and no longer match.
    const nlohmann::json json = {
        {"productId", "orbs_100"}, {"purchaseData", data}, {"signature", store.Sign(data)}};
    const auto first = client.Post("/v1/purchases/verify", json, a.token);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.Json()["status"], "verified");
    EXPECT_FALSE(first.Json()["duplicate"].get<bool>());
    // A client may repeat a request whose answer got lost, so the same player gets 200 again, and
    // the duplicate flag tells it not to count the purchase twice.
    const auto retry = client.Post("/v1/purchases/verify", json, a.token);
    ASSERT_EQ(retry.status, 200);
    EXPECT_TRUE(retry.Json()["duplicate"].get<bool>());
    const auto stolen = client.Post("/v1/purchases/verify", json, b.token);
    EXPECT_EQ(stolen.status, 409);
    EXPECT_EQ(stolen.Json()["error"], "receipt_used");
}

TEST(PurchasesApi, ForgedOrForeignReceiptsAreRefused) {
    const StoreKey store;
    const StoreKey other;
    TestServer server([&](ServerSettings& s) {
        s.api.storePublicKey = store.PublicPem();
        s.api.packageName = "com.example.bastion";
    });
    const SignedIn p = server.SignIn();
    auto client = server.Client();
    const std::string good = PurchaseData("orbs_100", "token-2");
    std::string stateAsText = good;
    // 17 is the length of the text being replaced. If the dump ever wrote it differently, find
    // would return npos and replace would throw, so the case cannot quietly turn into a good
    // receipt.
    stateAsText.replace(stateAsText.find("\"purchaseState\":0"), 17, "\"purchaseState\":\"0\"");
    struct Case {
        std::string product, data, signature;
    };
    // Where the signature fits the data, the refusal has to come from the contents: another
    // product than the one asked for, state 1, a foreign package, a state given as text, or an
    // array in place of an object. The remaining cases break the signature itself.
    const Case cases[] = {
        {"orbs_100", PurchaseData("orbs_999", "token-2"), store.Sign(good)},  // data changed
        {"orbs_100", good, other.Sign(good)},                                 // another key
        {"orbs_999", good, store.Sign(good)},                                 // another product
        {"orbs_100", PurchaseData("orbs_100", "t", 1),
         store.Sign(PurchaseData("orbs_100", "t", 1))},
        {"orbs_100", PurchaseData("orbs_100", "t", 0, "com.other"),
         store.Sign(PurchaseData("orbs_100", "t", 0, "com.other"))},
        {"orbs_100", good, "not base64!"},
        {"orbs_100", stateAsText, store.Sign(stateAsText)},  // a string where a number belongs
        {"orbs_100", "[1]", store.Sign("[1]")},
    };
    for (const Case& c : cases) {
        const auto r = client.Post(
            "/v1/purchases/verify",
            {{"productId", c.product}, {"purchaseData", c.data}, {"signature", c.signature}},
            p.token);
        EXPECT_EQ(r.status, 422) << c.data;
        // The cases share one error code, so the code does not tell the sender which check failed.
        EXPECT_EQ(r.Json()["error"], "invalid_receipt");
    }
}

TEST(PurchasesApi, WithoutAStoreKeyNothingIsGranted) {
    TestServer server;
    const SignedIn p = server.SignIn();
    const auto r = server.Client().Post(
        "/v1/purchases/verify", {{"productId", "x"}, {"purchaseData", "{}"}, {"signature", "AAAA"}},
        p.token);
    // 501 says that this server cannot verify receipts, whereas 422 would blame the receipt.
    EXPECT_EQ(r.status, 501);
}

}  // namespace
}  // namespace Bastion::Server::Testing
