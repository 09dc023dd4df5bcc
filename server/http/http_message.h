// http_message.h -- a request as the API sees it and the answer it gives back.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Bastion::Server {

struct HttpRequest {
    std::string method;  // "GET", "PUT", ...
    std::string path;    // without the query
    std::string query;   // after "?", undecoded
    std::string body;
    std::string authorization;
    std::string ifNoneMatch;
    std::string forwardedFor;   // X-Forwarded-For, used only when the operator trusts it
    std::string remoteAddress;  // the peer's IP address
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace Bastion::Server
