// analytics_api.cpp -- batches of events appended to one capped Redis stream; a drain
// process moves them to daily files.
#include "server/api/handlers.h"
#include "server/api/redis_keys.h"

namespace Bastion::Server::Handlers {
namespace {

// Checks an entire batch before storing any of it: each event is validated and turned into a
// stream command, and the first bad one throws a 400 that names its index. Only then is a Redis
// connection taken and the commands sent in one pipeline. All events of a batch carry the same
// receive time, read once from the server's clock.
constexpr std::size_t kMaxParams = 32;
constexpr std::size_t kMaxParamBytes = 256;

// Compares plain ASCII ranges, so the result does not depend on the locale and accented letters
// are refused.
bool IsEventName(const std::string& name) {
    if (name.empty() || name.size() > 64) {
        return false;
    }
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

}  // namespace

HttpResponse PostEvents(ApiContext& context, const ApiCall& call) {
    const auto body = ParseJsonObject(call.request.body);
    const auto& events =
        RequireArray(body, "events", static_cast<std::size_t>(context.options.maxEventsPerBatch));
    const std::string now = std::to_string(context.clock());
    const std::string cap = std::to_string(context.options.analyticsStreamCap);
    std::vector<RedisCommand> commands;
    commands.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& event = events[i];
        const std::string where = "events[" + std::to_string(i) + "]";
        if (!event.is_object()) {
            throw ApiError(400, "invalid_field", where + " must be an object");
        }
        const std::string name = RequireString(event, "name", 1, 64);
        if (!IsEventName(name)) {
            throw ApiError(400, "invalid_field",
                           where + ".name may hold only letters, digits and \"_\"");
        }
        // An absent time is stored as an empty string, so each entry has the same set of fields.
        const std::string time = OptionalString(event, "time", 1, 40).value_or("");
        nlohmann::json params = nlohmann::json::object();
        // Absent and null params both end up as an empty object.
        if (const auto it = event.find("params"); it != event.end() && !it->is_null()) {
            if (!it->is_object() || it->size() > kMaxParams) {
                throw ApiError(400, "invalid_field",
                               where + ".params must be an object of at most 32 strings");
            }
            for (const auto& [key, value] : it->items()) {
                if (!value.is_string() || key.size() > 64 ||
                    value.get_ref<const std::string&>().size() > kMaxParamBytes) {
                    throw ApiError(
                        400, "invalid_field",
                        where + ".params." + key + " must be a string of at most 256 bytes");
                }
            }
            params = *it;
        }
        // The "~" lets Redis trim roughly, so the stream may hold somewhat more than the cap, and
        // "*" makes Redis assign the entry id. The replace handler substitutes invalid UTF-8 where
        // dump would otherwise throw.
        commands.push_back({"XADD", Keys::AnalyticsStream(), "MAXLEN", "~", cap, "*", "player",
                            call.playerId, "name", name, "time", time, "received", now, "params",
                            params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    // An empty batch takes no connection and is answered with 0 accepted.
    if (!commands.empty()) {
        auto redis = context.redis.Acquire();
        for (const auto& reply : redis->Pipeline(commands)) {
            if (reply.IsError()) {
                throw RedisUnavailable("Redis refused an event: " + reply.str);
            }
        }
    }
    return JsonResponse(202, {{"accepted", commands.size()}});
}

}  // namespace Bastion::Server::Handlers
