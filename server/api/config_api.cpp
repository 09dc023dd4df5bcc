// config_api.cpp -- remote configuration per environment, with an ETag so an unchanged fetch
// costs a 304 and no body.
#include <nlohmann/json.hpp>

#include "server/api/config_store.h"
#include "server/api/handlers.h"
#include "server/api/redis_keys.h"
#include "server/core/crypto.h"

namespace Bastion::Server {

// Stores and serves one flat JSON document per environment. PutConfigDocument validates the text,
// compacts it and writes it with a tag derived from its content; GetConfig reads both back and
// answers 304 when the caller already holds that tag. Both sides apply the same name check before
// the name becomes part of a Redis key.
bool IsEnvironmentName(const std::string& name) {
    if (name.empty() || name.size() > 32) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) {
            return false;
        }
    }
    return true;
}

// The etag output is filled before the write, so it means something only when the function returns
// true.
bool PutConfigDocument(RedisConnection& redis, const std::string& environment,
                       const std::string& document, std::string& etag, std::string& error) {
    if (!IsEnvironmentName(environment)) {
        error = "an environment name holds 1 to 32 of a-z, 0-9, \"-\" and \"_\"";
        return false;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line tests.
    const auto parsed = nlohmann::json::parse(document, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        error = "the configuration must be a JSON object";
        return false;
    }
    for (const auto& [key, value] : parsed.items()) {
        // Null, arrays and nested objects are refused, so a stored document is one level deep.
        if (!(value.is_boolean() || value.is_number() || value.is_string())) {
            error = "the value of \"" + key + "\" must be a boolean, a number or a string";
            return false;
        }
    }
    // The library keeps object keys sorted and this dump has no whitespace, so two texts that
    // differ only in layout or key order get the same tag.
    const std::string compact = parsed.dump();
    // Takes 32 hex digits, half of the digest. The quotes belong to the tag itself and are stored
    // and compared with it.
    etag = "\"" + Crypto::Hex(Crypto::Sha256(compact)).substr(0, 32) + "\"";
    // One HSET writes document and tag together, so a reader cannot get one document with
    // another's tag.
    const auto reply = redis.Command({"HSET", Keys::Config(environment), "doc", compact, "etag",
                                      etag, "updated", std::to_string(SystemNowMs())});
    if (reply.IsError()) {
        error = "Redis refused the write: " + reply.str;
        return false;
    }
    return true;
}

namespace Handlers {
namespace {

// If-None-Match holds one or more tags, maybe weak ("W/"), or "*".
bool Matches(const std::string& header, const std::string& etag) {
    if (header.empty()) {
        return false;
    }
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(',', start);
        if (end == std::string::npos) {
            end = header.size();
        }
        std::string tag = header.substr(start, end - start);
        // An element of spaces only gives npos here and is erased whole; the next line then
        // computes npos + 1 = 0 and erases nothing from an empty text.
        tag.erase(0, tag.find_first_not_of(' '));
        tag.erase(tag.find_last_not_of(' ') + 1);
        // Dropping the weak mark makes W/"ab" match "ab", the weak comparison HTTP prescribes for
        // If-None-Match.
        if (tag.rfind("W/", 0) == 0) {
            tag.erase(0, 2);
        }
        if (tag == "*" || tag == etag) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

HttpResponse GetConfig(ApiContext& context, const ApiCall& call) {
    const std::string& environment = call.params.at(0);
    if (!IsEnvironmentName(environment)) {
        throw ApiError(400, "invalid_environment",
                       "an environment name holds 1 to 32 of a-z, 0-9, \"-\" and \"_\"");
    }
    auto redis = context.redis.Acquire();
    const auto reply = redis->Command({"HMGET", Keys::Config(environment), "doc", "etag"});
    const auto& r = ExpectArray(reply, 2).elements;
    // HMGET answers nil for each field of a missing key, so an environment that was not written
    // shows up here rather than as a Redis error.
    if (r[0].IsNil()) {
        throw ApiError(404, "not_found",
                       "no configuration for environment \"" + environment + "\"");
    }
    HttpResponse response;
    // Set before the comparison so the 304 carries the tag as well. "no-cache" lets a client keep
    // its copy but makes it ask again before each use.
    response.headers = {{"ETag", r[1].str}, {"Cache-Control", "no-cache"}};
    if (Matches(call.request.ifNoneMatch, r[1].str)) {
        response.status = 304;
        return response;
    }
    response.body = r[0].str;
    return response;
}

}  // namespace Handlers
}  // namespace Bastion::Server
