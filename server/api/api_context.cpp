// api_context.cpp -- shared helpers of the handlers.
#include "server/api/api_context.h"

namespace Bastion::Server {

// Small helpers the endpoint handlers lean on from both ends of a request. QueryValue picks and
// decodes one parameter from the query string, ExpectArray checks a Redis answer before a handler
// indexes into it, and JsonResponse serializes the result.
HttpResponse JsonResponse(int status, const nlohmann::json& body) {
    HttpResponse response;
    response.status = status;
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default strict one would throw while
    // the answer is being built.
    response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view name) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::size_t start = 0;
    // With "<=" an empty query still gets one pass, over an empty pair; after the last pair start
    // is size + 1, which ends the loop.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view pair = query.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        // The name is compared undecoded, and the first match wins. A pair without "=" is all name
        // and yields an empty value, not nullopt.
        if (pair.substr(0, eq) == name) {
            std::string value;
            const std::string_view raw = eq == std::string_view::npos ? "" : pair.substr(eq + 1);
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '+') {
                    value += ' ';
                } else if (raw[i] == '%' && i + 2 < raw.size() && hex(raw[i + 1]) >= 0 &&
                           hex(raw[i + 2]) >= 0) {
                    // "%2C" becomes a comma (2 * 16 + 12 = 44), while a cut-off "%2" or a "%zz"
                    // stays in the value as written.
                    value += static_cast<char>(hex(raw[i + 1]) * 16 + hex(raw[i + 2]));
                    i += 2;
                } else {
                    value += raw[i];
                }
            }
            return value;
        }
        start = end + 1;
    }
    return std::nullopt;
}

// Hands back the same reference, so callers keep the reply in a local for as long as they read its
// elements.
const RedisReply& ExpectArray(const RedisReply& reply, std::size_t count) {
    if (reply.type != RedisReply::Type::Array || reply.elements.size() < count) {
        throw RedisUnavailable(reply.IsError() ? "Redis error: " + reply.str
                                               : "unexpected Redis answer");
    }
    return reply;
}

}  // namespace Bastion::Server
