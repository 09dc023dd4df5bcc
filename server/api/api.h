// api.h -- the /v1 API: routes a request, checks its token and rate limits, runs the
// endpoint and turns every failure into a JSON error (4xx for the client's, 503 while Redis
// is unreachable).
#pragma once

#include <string>
#include <vector>

#include "server/api/api_context.h"

namespace Bastion::Server {

class Api {
public:
    explicit Api(ApiContext context);

    HttpResponse Handle(const HttpRequest& request);

    // The route names metrics are kept under, in table order, with "unknown" last.
    static std::vector<std::string> RouteNames();

private:
    HttpResponse Dispatch(const HttpRequest& request, std::size_t& route);
    void LimitRate(const std::string& key, int limit, long long window, std::int64_t nowMs);
    std::string ClientAddress(const HttpRequest& request) const;

    ApiContext _context;
};

}  // namespace Bastion::Server
