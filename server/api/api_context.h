// api_context.h -- what every endpoint handler works with, and the helpers they share.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "server/api/api_options.h"
#include "server/api/game_rules.h"
#include "server/core/clock.h"
#include "server/core/iso_time.h"
#include "server/core/json_body.h"
#include "server/core/log.h"
#include "server/core/metrics.h"
#include "server/core/token_signer.h"
#include "server/http/http_message.h"
#include "server/redis/redis_pool.h"

namespace Bastion::Server {

struct ApiContext {
    RedisPool& redis;
    const TokenSigner& tokens;
    const GameRules& rules;
    Logger& logger;
    Metrics& metrics;
    WallClock clock;
    ApiOptions options;
};

// The path's variable parts and the caller, as the router found them.
struct ApiCall {
    const HttpRequest& request;
    std::vector<std::string> params;  // path segments in braces, in order
    std::string playerId;             // the token's player, for authenticated routes
};

HttpResponse JsonResponse(int status, const nlohmann::json& body);
// The value of `name` in a query string, percent-decoded; nothing when absent.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name);
// A reply that must be an array of `count` or more elements, else Redis misbehaved.
const RedisReply& ExpectArray(const RedisReply& reply, std::size_t count);

}  // namespace Bastion::Server
