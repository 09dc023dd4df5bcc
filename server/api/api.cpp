// api.cpp -- the route table and the error mapping around every handler.
#include "server/api/api.h"

#include <chrono>

#include "server/api/handlers.h"
#include "server/api/redis_keys.h"

namespace Bastion::Server {
namespace {

// Turns each HTTP request into one handler call and a response. Handle times the work, calls
// Dispatch, maps what it throws to JSON errors and records the outcome. Dispatch finds the route
// by path and method, then applies its access class: player routes need a valid bearer token and
// are counted by player, address routes are counted by client address, and public routes skip
// both. The counters live in Redis, one key for each minute, so a counted route depends on the
// store even before its handler runs.
enum class Access { Public, Address, Player };

struct Route {
    const char* name;
    const char* method;
    const char* pattern;  // "{}" matches one segment
    Access access;
    HttpResponse (*handler)(ApiContext&, const ApiCall&);
};

HttpResponse Health(ApiContext& context, const ApiCall&);
HttpResponse MetricsText(ApiContext& context, const ApiCall&);

// A route's position is also its metrics index, and RouteNames lists the names in the same order.
// Routes may share a pattern if their methods differ.
const Route kRoutes[] = {
    {"health", "GET", "/v1/health", Access::Public, Health},
    {"metrics", "GET", "/metrics", Access::Public, MetricsText},
    {"signin", "POST", "/v1/auth/signin", Access::Address, Handlers::SignIn},
    {"refresh", "POST", "/v1/auth/refresh", Access::Player, Handlers::Refresh},
    {"saves_read", "GET", "/v1/players/{}/saves", Access::Player, Handlers::ListSaves},
    {"save_get", "GET", "/v1/players/{}/saves/{}", Access::Player, Handlers::GetSave},
    {"save_put", "PUT", "/v1/players/{}/saves/{}", Access::Player, Handlers::PutSave},
    {"score_submit", "POST", "/v1/leaderboards/{}/scores", Access::Player, Handlers::SubmitScore},
    {"board_read", "GET", "/v1/leaderboards/{}", Access::Player, Handlers::ReadBoard},
    {"config", "GET", "/v1/config/{}", Access::Address, Handlers::GetConfig},
    {"events", "POST", "/v1/analytics/events", Access::Player, Handlers::PostEvents},
    {"purchase_verify", "POST", "/v1/purchases/verify", Access::Player, Handlers::VerifyPurchase},
};
// Besides the length, this is the index used for requests that matched no route.
constexpr std::size_t kRouteCount = sizeof kRoutes / sizeof kRoutes[0];

constexpr int kRetryAfterSeconds = 1;

struct RateLimited {
    long long retryAfterSeconds;
};

// Starts at 1 to skip the leading slash, so "/v1/config/x" gives "v1", "config" and "x". A
// trailing slash adds an empty last segment, which is why "/v1/health/" does not match the health
// route. The views point into the argument, so its text must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Compares segment by segment and collects what the placeholders stand for:
// "/v1/players/p7/saves/main" against the save pattern gives "p7" and "main". The collected values
// mean something only when the result is true, since a later mismatch can leave some behind.
bool Match(const char* pattern, const std::vector<std::string_view>& path,
           std::vector<std::string>& params) {
    const auto wanted = Segments(pattern);
    if (wanted.size() != path.size()) {
        return false;
    }
    params.clear();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] == "{}") {
            // A placeholder needs at least one character, so handlers do not receive empty path
            // parameters.
            if (path[i].empty()) {
                return false;
            }
            params.emplace_back(path[i]);
        } else if (wanted[i] != path[i]) {
            return false;
        }
    }
    return true;
}

HttpResponse Error(int status, const std::string& code, const std::string& message) {
    return JsonResponse(status, {{"error", code}, {"message", message}});
}

// Catches the Redis failure itself, so the caller gets a health body and not the general error,
// and no warning is logged. An error reply to PING also ends in the 503, but only the exception is
// counted as a Redis error.
HttpResponse Health(ApiContext& context, const ApiCall&) {
    try {
        auto redis = context.redis.Acquire();
        const auto reply = redis->Command({"PING"});
        if (!reply.IsError()) {
            return JsonResponse(200, {{"status", "ok"}, {"redis", "ok"}});
        }
    } catch (const RedisUnavailable&) {
        context.metrics.CountRedisError();
    }
    HttpResponse response =
        JsonResponse(503, {{"status", "unavailable"}, {"redis", "unreachable"}});
    response.headers.emplace_back("Retry-After", std::to_string(kRetryAfterSeconds));
    return response;
}

HttpResponse MetricsText(ApiContext& context, const ApiCall&) {
    HttpResponse response;
    response.contentType = "text/plain; version=0.0.4";
    response.body = context.metrics.Render();
    return response;
}

// Ignores the case of the scheme, so "bearer abc" gives "abc". A header that is too short or uses
// another scheme gives an empty string, which Dispatch reports as a missing token.
std::string BearerToken(const std::string& header) {
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size() ||
        !std::equal(kScheme.begin(), kScheme.end(), header.begin(),
                    [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
        return {};
    }
    return header.substr(kScheme.size());
}

}  // namespace

Api::Api(ApiContext context) : _context(std::move(context)) {}

std::vector<std::string> Api::RouteNames() {
    std::vector<std::string> names;
    for (const Route& r : kRoutes) {
        names.emplace_back(r.name);
    }
    // Placed last so that its index equals kRouteCount, the value recorded for unmatched requests.
    names.emplace_back("unknown");
    return names;
}

std::string Api::ClientAddress(const HttpRequest& request) const {
    // Clients can send this header themselves, so it is read only when the option says a proxy is
    // in front. From "a, b" the part after the last comma is taken; without a comma, rfind's npos
    // plus 1 wraps to 0 and the whole value is used.
    if (_context.options.trustForwardedFor && !request.forwardedFor.empty()) {
        // The proxy appends the address it saw last.
        std::string last = request.forwardedFor.substr(request.forwardedFor.rfind(',') + 1);
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        // The value becomes part of a Redis key, so its length and characters are limited. This
        // checks only the character set, not whether it is a well-formed address; anything else
        // falls back to the connection's own address.
        bool plausible = !last.empty() && last.size() <= 45;
        for (char c : last) {
            plausible =
                plausible && (std::isxdigit(static_cast<unsigned char>(c)) || c == '.' || c == ':');
        }
        if (plausible) {
            return last;
        }
    }
    return request.remoteAddress;
}

void Api::LimitRate(const std::string& key, int limit, long long window, std::int64_t nowMs) {
    // A limit of zero or less switches the limiter off without contacting Redis.
    if (limit <= 0) {
        return;
    }
    auto redis = _context.redis.Acquire();
    // INCR creates an absent key and returns 1, so no separate setup is needed. The key contains
    // the window number, which means each minute starts a new counter.
    const auto count = redis->Command({"INCR", key});
    if (count.IsError()) {
        throw RedisUnavailable("Redis refused the rate counter: " + count.str);
    }
    if (count.integer == 1) {
        // The window's first request arms its expiry; one command a request otherwise.
        redis->Command({"EXPIRE", key, "120"});
    }
    // The count includes this request: with a limit of 60 the 60th passes and the 61st is refused.
    if (count.integer > limit) {
        // Seconds until the next minute begins. At 125000 ms the window is 2, so the result is 3 *
        // 60 - 125 = 55.
        const long long retry = (window + 1) * 60 - nowMs / 1000;
        throw RateLimited{retry < 1 ? 1 : retry};
    }
}

HttpResponse Api::Dispatch(const HttpRequest& request, std::size_t& route) {
    const auto path = Segments(request.path);
    std::vector<std::string> params;
    bool pathKnown = false;
    std::string allowed;
    // Set before the search so that Handle has a usable index on each path, including those that
    // throw.
    route = kRouteCount;
    for (std::size_t i = 0; i < kRouteCount; ++i) {
        if (!Match(kRoutes[i].pattern, path, params)) {
            continue;
        }
        pathKnown = true;
        if (request.method == kRoutes[i].method) {
            route = i;
            break;
        }
        // A path match with another method is remembered for the 405 answer: DELETE on a single
        // save collects "GET, PUT".
        allowed += allowed.empty() ? kRoutes[i].method : std::string(", ") + kRoutes[i].method;
    }
    if (route == kRouteCount) {
        if (pathKnown) {
            HttpResponse response = Error(405, "method_not_allowed", "use " + allowed);
            response.headers.emplace_back("Allow", allowed);
            return response;
        }
        return Error(404, "not_found", "no such endpoint");
    }
    const Route& r = kRoutes[route];
    ApiCall call{request, std::move(params), {}};
    // One clock reading serves the token check, the window number and the retry time, so they
    // cannot fall in different minutes.
    const std::int64_t now = _context.clock();
    const long long window = now / 60000;
    if (r.access == Access::Player) {
        const std::string token = BearerToken(request.authorization);
        if (token.empty()) {
            throw ApiError(401, "missing_token", "send Authorization: Bearer <token>");
        }
        const TokenClaims claims = _context.tokens.Check(token, now / 1000);
        if (claims.check == TokenCheck::Expired) {
            throw ApiError(401, "token_expired", "the session token has expired; sign in again");
        }
        if (claims.check != TokenCheck::Valid) {
            throw ApiError(401, "invalid_token", "the session token is not valid");
        }
        // The id comes from the checked token and not from the path, whose player segment stays in
        // params. Counting follows the check, so a rejected token does not use up a player's
        // allowance.
        call.playerId = claims.playerId;
        LimitRate(Keys::PlayerRate(call.playerId, window), _context.options.playerRequestsPerMinute,
                  window, now);
    } else if (r.access == Access::Address) {
        LimitRate(Keys::AddressRate(ClientAddress(request), window),
                  _context.options.addressRequestsPerMinute, window, now);
    }
    return r.handler(_context, call);
}

HttpResponse Api::Handle(const HttpRequest& request) {
    const auto started = std::chrono::steady_clock::now();
    std::size_t route = kRouteCount;
    HttpResponse response;
    try {
        response = Dispatch(request, route);
    } catch (const ApiError& e) {
        response = Error(e.status, e.code, e.what());
        // HTTP expects a 401 to name the authentication scheme in this header.
        if (e.status == 401) {
            response.headers.emplace_back("WWW-Authenticate", "Bearer");
        }
    } catch (const RateLimited& limited) {
        response = Error(429, "rate_limited", "too many requests; try again later");
        response.headers.emplace_back("Retry-After", std::to_string(limited.retryAfterSeconds));
    } catch (const RedisUnavailable& e) {
        _context.metrics.CountRedisError();
        _context.logger.Write(LogLevel::Warning, "Redis unavailable",
                              {{"route", route < kRouteCount ? kRoutes[route].name : "unknown"},
                               {"error", e.what()}});
        response = Error(503, "unavailable", "the store is unavailable; retry shortly");
        response.headers.emplace_back("Retry-After", std::to_string(kRetryAfterSeconds));
    } catch (const std::exception& e) {
        _context.logger.Write(LogLevel::Error, "request failed",
                              {{"route", route < kRouteCount ? kRoutes[route].name : "unknown"},
                               {"error", e.what()}});
        response = Error(500, "internal", "the server failed");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Reached after success and after each error mapped above, so failed and unmatched requests
    // are measured too.
    _context.metrics.Record(route, response.status, seconds);
    return response;
}

}  // namespace Bastion::Server
