/*
 * Covers remote config from both ends: PutConfigDocument stores a document straight into Redis,
 * and the GET route, which needs no token, serves it with the ETag that the store returned. A
 * client that sends the tag back pays only for a 304 until the document changes. The tests also
 * check that a document the store refuses cannot be fetched.
 */
#include <gtest/gtest.h>

#include "server/api/config_store.h"
#include "tests/server/support/test_server.h"

namespace Bastion::Server::Testing {
namespace {

// gtest builds a new fixture for each test, so each one starts with its own server and no
// documents.
class ConfigApiTest : public ::testing::Test {
protected:
    // Writes past the HTTP layer on a connection of its own. EXPECT is used because ASSERT cannot
    // return from a function with a result, so after a failure the test runs on with whatever tag
    // was set.
    std::string Put(const std::string& environment, const std::string& document) {
        RedisAddress address;
        address.port = server.Redis().Port();
        RedisConnection redis(address);
        std::string etag;
        std::string error;
        EXPECT_TRUE(PutConfigDocument(redis, environment, document, etag, error)) << error;
        return etag;
    }
    TestServer server;
};

TEST_F(ConfigApiTest, AnUnchangedFetchCostsA304) {
    const std::string etag = Put("production", R"({"RATING_ENABLED": true, "LNDAYS": "0.9, 2.9"})");
    auto client = server.Client();
    const auto first = client.Get("/v1/config/production");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.Header("etag"), etag);
    EXPECT_EQ(first.Json()["RATING_ENABLED"], true);

    // If-None-Match compares weakly, so the W/ prefix makes no difference; a match may stand
    // anywhere in a list, and a star matches whatever is stored. The star is spelled as
    // std::string because a braced list in a range-for needs one element type.
    for (const std::string& header : {etag, "W/" + etag, "\"other\", " + etag, std::string("*")}) {
        const auto again =
            client.Send("GET", "/v1/config/production", {}, {{"If-None-Match", header}});
        EXPECT_EQ(again.status, 304) << header;
        EXPECT_TRUE(again.body.empty());
        EXPECT_EQ(again.Header("etag"), etag);
    }
    const std::string changed = Put("production", R"({"RATING_ENABLED": false})");
    EXPECT_NE(changed, etag);
    // The old tag no longer matches, so the full new document has to come back.
    const auto after = client.Send("GET", "/v1/config/production", {}, {{"If-None-Match", etag}});
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(after.Header("etag"), changed);
    EXPECT_EQ(after.Json()["RATING_ENABLED"], false);
}

TEST_F(ConfigApiTest, EnvironmentsAreApartAndNamesAreChecked) {
    Put("dev", R"({"X": 1})");
    auto client = server.Client();
    EXPECT_EQ(client.Get("/v1/config/production").status, 404);
    EXPECT_EQ(client.Get("/v1/config/dev").Json()["X"], 1);
    // %7B%7D is a percent-encoded pair of braces. A malformed name gets 400, unlike the 404 for a
    // proper name with nothing stored.
    EXPECT_EQ(client.Get("/v1/config/Dev%7B%7D").status, 400);
}

TEST_F(ConfigApiTest, OnlyAFlatObjectIsStored) {
    RedisAddress address;
    address.port = server.Redis().Port();
    RedisConnection redis(address);
    std::string etag;
    std::string error;
    for (const char* bad :
         {"[1]", "{\"a\": {\"b\": 1}}", "{\"a\": [1]}", "{\"a\": null}", "{", ""}) {
        EXPECT_FALSE(PutConfigDocument(redis, "production", bad, etag, error)) << bad;
    }
    // The document itself is acceptable here, so the refusal comes from the environment name.
    EXPECT_FALSE(PutConfigDocument(redis, "../x", "{}", etag, error));
    // Asks for the same environment the loop wrote to, so a document stored despite the false
    // result would be found.
    EXPECT_EQ(server.Client().Get("/v1/config/production").status, 404);
}

}  // namespace
}  // namespace Bastion::Server::Testing
