// http_client.h -- a blocking keep-alive HTTP/1.1 client for the tests (Boost.Beast).
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Bastion::Server::Testing {

struct ClientResponse {
    int status = 0;
    std::string body;
    std::map<std::string, std::string> headers;  // names in lower case
    nlohmann::json Json() const;
    std::string Header(const std::string& lowerCaseName) const {
        const auto it = headers.find(lowerCaseName);
        return it == headers.end() ? std::string() : it->second;
    }
};

class HttpClient {
public:
    explicit HttpClient(int port, std::string host = "127.0.0.1");
    ~HttpClient();
    HttpClient(HttpClient&&) noexcept;
    HttpClient& operator=(HttpClient&&) noexcept;

    // Reconnects when the server closed the connection. Throws when it cannot connect.
    ClientResponse Send(const std::string& method, const std::string& target,
                        const std::string& body = {},
                        const std::map<std::string, std::string>& headers = {});
    ClientResponse Get(const std::string& target, const std::string& token = {});
    ClientResponse Post(const std::string& target, const nlohmann::json& body,
                        const std::string& token = {});
    ClientResponse Put(const std::string& target, const nlohmann::json& body,
                       const std::string& token = {});

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Bastion::Server::Testing
