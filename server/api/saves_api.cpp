// saves_api.cpp -- cloud save items with a version each; a write names the version it
// replaces, so of two devices racing exactly one wins and the other gets the stored copy.
#include "server/api/handlers.h"
#include "server/api/redis_keys.h"
#include "server/api/redis_scripts.h"

namespace Bastion::Server::Handlers {
namespace {

// Reads and writes a player's save items, each a Redis hash with version, value and time. Each
// handler first checks that the path names the token's player, then the item keys, and only then
// takes a connection. Reads are plain HMGETs, while PutSave goes through a script that compares
// the version and writes in one step. Item gives stored entries the same JSON shape wherever they
// are returned.
constexpr std::size_t kMaxItemKey = 64;

// A comma is not among the allowed characters, which is what lets ListSaves split its list on
// commas. A leading "." or "-" is refused, though both may appear later in the key.
bool IsItemKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxItemKey || key.front() == '.' || key.front() == '-') {
        return false;
    }
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The id in the path only has to agree; the handlers build their keys from the token's player id.
void RequireOwnPlayer(const ApiCall& call) {
    if (call.params.at(0) != call.playerId) {
        throw ApiError(403, "forbidden", "a player may reach only their own items");
    }
}

std::string CheckedKey(const std::string& key) {
    if (!IsItemKey(key)) {
        throw ApiError(400, "invalid_key",
                       "an item key holds 1 to 64 letters, digits, \"-\", \"_\" or \".\"");
    }
    return key;
}

// The time is stored as text in milliseconds. A nil, unreadable or out-of-range time becomes 0, so
// the item is still returned, dated at the start of 1970.
nlohmann::json Item(const std::string& key, long long version, const RedisReply& value,
                    const RedisReply& time) {
    long long ms = 0;
    try {
        ms = time.IsNil() ? 0 : std::stoll(time.str);
    } catch (const std::exception&) {
        ms = 0;
    }
    return {{"key", key}, {"version", version}, {"value", value.str}, {"updatedAt", IsoTime(ms)}};
}

}  // namespace

HttpResponse ListSaves(ApiContext& context, const ApiCall& call) {
    RequireOwnPlayer(call);
    const auto keysText = QueryValue(call.request.query, "keys");
    if (!keysText || keysText->empty()) {
        throw ApiError(400, "invalid_query", "name the items with ?keys=a,b");
    }
    std::vector<std::string> keys;
    std::size_t start = 0;
    // "<=" keeps the piece after a trailing comma: "a,b" gives two keys, while "a," gives "a" and
    // an empty key, which CheckedKey refuses with 400.
    while (start <= keysText->size()) {
        std::size_t end = keysText->find(',', start);
        if (end == std::string::npos) {
            end = keysText->size();
        }
        keys.push_back(CheckedKey(keysText->substr(start, end - start)));
        start = end + 1;
    }
    // Counts repeated names too, and runs before any Redis command is built.
    if (static_cast<int>(keys.size()) > context.options.maxKeysPerRead) {
        throw ApiError(
            400, "invalid_query",
            "at most " + std::to_string(context.options.maxKeysPerRead) + " keys a read");
    }
    std::vector<RedisCommand> commands;
    // One command per key in the same order, so replies[i] belongs to keys[i] below; the pipeline
    // sends them together instead of waiting for each answer.
    for (const auto& key : keys) {
        commands.push_back({"HMGET", Keys::SaveItem(call.playerId, key), "v", "value", "t"});
    }
    auto redis = context.redis.Acquire();
    const auto replies = redis->Pipeline(commands);
    nlohmann::json items = nlohmann::json::object();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& r = ExpectArray(replies[i], 3).elements;
        // An item that does not exist is left out of the answer, where GetSave would give 404. A
        // key asked for twice fills the same JSON member twice.
        if (!r[0].IsNil()) {
            items[keys[i]] = Item(keys[i], std::stoll(r[0].str), r[1], r[2]);
        }
    }
    return JsonResponse(200, {{"items", items}});
}

HttpResponse GetSave(ApiContext& context, const ApiCall& call) {
    RequireOwnPlayer(call);
    const std::string key = CheckedKey(call.params.at(1));
    auto redis = context.redis.Acquire();
    const auto reply =
        redis->Command({"HMGET", Keys::SaveItem(call.playerId, key), "v", "value", "t"});
    const auto& r = ExpectArray(reply, 3).elements;
    if (r[0].IsNil()) {
        throw ApiError(404, "not_found", "no item \"" + key + "\"");
    }
    return JsonResponse(200, Item(key, std::stoll(r[0].str), r[1], r[2]));
}

// A client creates an item by expecting version 0 and replaces one by naming the version it last
// saw. A conflict is answered with the stored copy, so the client can merge and retry without
// another read.
HttpResponse PutSave(ApiContext& context, const ApiCall& call) {
    RequireOwnPlayer(call);
    const std::string key = CheckedKey(call.params.at(1));
    const auto body = ParseJsonObject(call.request.body);
    const std::string value = RequireString(body, "value", 0, context.options.maxSaveValueBytes);
    // 2^53 is the limit up to which Lua's doubles represent every integer, so the script's version
    // comparison stays exact.
    const std::int64_t expected = RequireInteger(body, "expectedVersion", 0, INT64_C(1) << 53);
    const std::int64_t now = context.clock();
    auto redis = context.redis.Acquire();
    const auto reply = redis->Eval(
        Scripts::SavePut(), {Keys::SaveItem(call.playerId, key), Keys::SaveIndex(call.playerId)},
        {std::to_string(expected), value, std::to_string(now), key,
         std::to_string(context.options.maxSaveItems)});
    // The script's answers differ in length: one element for too many items, four for a conflict,
    // two for success. The length is therefore checked again in each branch before more elements
    // are read.
    const auto& r = ExpectArray(reply, 1).elements;
    if (r[0].integer == -1) {
        throw ApiError(
            409, "too_many_items",
            "a player keeps at most " + std::to_string(context.options.maxSaveItems) + " items");
    }
    if (r[0].integer == 0) {
        ExpectArray(reply, 4);
        nlohmann::json body409 = {
            {"error", "version_conflict"},
            {"message", "the item changed since version " + std::to_string(expected)}};
        // A stored version of 0 means there is no item: a client expecting 3 of an item that is
        // absent gets a conflict with "current" null.
        if (r[1].integer > 0) {
            body409["current"] = Item(key, r[1].integer, r[2], r[3]);
        } else {
            body409["current"] = nullptr;
        }
        return JsonResponse(409, body409);
    }
    ExpectArray(reply, 2);
    // Reports the time that was passed to the script, so it equals the stored one without being
    // read back.
    return JsonResponse(200,
                        {{"key", key}, {"version", r[1].integer}, {"updatedAt", IsoTime(now)}});
}

}  // namespace Bastion::Server::Handlers
