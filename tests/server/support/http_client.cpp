// http_client.cpp -- one connection, reopened on demand.
#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include "tests/server/support/http_client.h"

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <optional>

namespace Bastion::Server::Testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Parsing runs with exceptions off: a body that is not JSON gives a discarded value instead of a
// throw.
nlohmann::json ClientResponse::Json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

// Keeps the Boost types out of the header. An empty stream means "not connected": Connect fills
// it, and Send empties it after an error or when the server ends the connection.
struct HttpClient::Impl {
    net::io_context io;
    std::optional<beast::tcp_stream> stream;
    beast::flat_buffer buffer;
    std::string host;
    int port;

    void Connect() {
        // Replacing the stream destroys the old one, which closes its socket.
        stream.emplace(io);
        // make_address takes numeric addresses only, so a host name fails here.
        stream->connect(
            tcp::endpoint(net::ip::make_address(host), static_cast<unsigned short>(port)));
        // Small requests go out at once instead of waiting for earlier data to be acknowledged.
        stream->socket().set_option(tcp::no_delay(true));
        // Bytes left from the previous connection would be read as the start of the next response.
        buffer.clear();
    }
};

HttpClient::HttpClient(int port, std::string host) : _impl(std::make_unique<Impl>()) {
    _impl->host = std::move(host);
    _impl->port = port;
}

// Defaulted here, where Impl is complete, because destroying the unique_ptr needs its full type.
HttpClient::~HttpClient() = default;
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

// Makes at most two attempts. The first may run into a kept-alive connection that the server has
// closed since; the error drops the stream, and the second attempt connects afresh. An error on
// the second goes to the caller.
ClientResponse HttpClient::Send(const std::string& method, const std::string& target,
                                const std::string& body,
                                const std::map<std::string, std::string>& headers) {
    for (int attempt = 0;; ++attempt) {
        try {
            if (!_impl->stream) {
                _impl->Connect();
            }
            http::request<http::string_body> request(http::string_to_verb(method), target, 11);
            request.set(http::field::host, _impl->host);
            for (const auto& [name, value] : headers) {
                request.set(name, value);
            }
            // A POST or PUT with an empty body still gets its content headers, including a length
            // of 0; a GET without a body gets none.
            if (!body.empty() || method == "POST" || method == "PUT") {
                request.set(http::field::content_type, "application/json");
                request.body() = body;
                request.prepare_payload();
            }
            _impl->stream->expires_after(std::chrono::seconds(30));
            http::write(*_impl->stream, request);
            http::response_parser<http::string_body> parser;
            // Raises Beast's default limit, so a large response is not turned into a read error.
            parser.body_limit(64 * 1024 * 1024);
            http::read(*_impl->stream, _impl->buffer, parser);
            const auto& message = parser.get();
            ClientResponse response;
            response.status = static_cast<int>(message.result_int());
            response.body = message.body();
            for (const auto& field : message) {
                std::string name(field.name_string());
                // Header looks names up in lower case. The cast to unsigned char matters because
                // tolower is undefined for negative values. When a header repeats, the last value
                // stays.
                for (auto& c : name) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                response.headers[name] = std::string(field.value());
            }
            // The server asked to close, so the next Send starts with a new connection.
            if (!message.keep_alive()) {
                _impl->stream.reset();
            }
            return response;
        } catch (const boost::system::system_error&) {
            _impl->stream.reset();
            if (attempt >= 1) {
                throw;
            }
        }
    }
}

namespace {

// An empty token means no Authorization header at all, which is how tests call an endpoint without
// signing in.
std::map<std::string, std::string> Bearer(const std::string& token) {
    if (token.empty()) {
        return {};
    }
    return {{"Authorization", "Bearer " + token}};
}

}  // namespace

ClientResponse HttpClient::Get(const std::string& target, const std::string& token) {
    return Send("GET", target, {}, Bearer(token));
}

ClientResponse HttpClient::Post(const std::string& target, const nlohmann::json& body,
                                const std::string& token) {
    return Send("POST", target, body.dump(), Bearer(token));
}

ClientResponse HttpClient::Put(const std::string& target, const nlohmann::json& body,
                               const std::string& token) {
    return Send("PUT", target, body.dump(), Bearer(token));
}

}  // namespace Bastion::Server::Testing
