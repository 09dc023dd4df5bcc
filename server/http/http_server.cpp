// http_server.cpp -- one strand per connection; a registry of live sessions lets a shutdown
// close the idle ones while busy ones finish their answer and then close.
#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include "server/http/http_server.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Bastion::Server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// Serves HTTP over TCP: Accept takes connections in a loop, and each Session reads a request,
// calls the handler on an io thread, writes the answer and reads again. Pending operations hold a
// shared_ptr to their session, which keeps it alive; the registry has weak pointers only. The
// order is Listen, then Run, which blocks until Shutdown, called from elsewhere, has drained the
// sessions or timed out. Different sessions may call the handler at the same time, so it must
// stand concurrent calls.
std::string ErrorBody(const char* code, const char* message) {
    return std::string("{\"error\":\"") + code + "\",\"message\":\"" + message + "\"}";
}

}  // namespace

struct HttpServer::Impl {
    class Session;

    Impl(HttpServerOptions o, HttpHandler h, Logger& l)
        : options(std::move(o)),
          handler(std::move(h)),
          logger(l),
          io(options.threads),
          acceptor(net::make_strand(io)) {}
    ~Impl() {
        // The drainer uses the mutex, the registry and the io context, so it has to end before
        // these members go.
        if (drainer.joinable()) {
            drainer.join();
        }
    }

    void Accept();
    void Register(Session* session, std::weak_ptr<Session> weak);
    void Unregister(Session* session);

    HttpServerOptions options;
    HttpHandler handler;
    Logger& logger;
    // Declared before the io context: sessions it still holds unregister as it goes.
    std::mutex mutex;
    std::condition_variable drained;
    std::unordered_map<Session*, std::weak_ptr<Session>> sessions;
    std::atomic<bool> draining{false};
    std::thread drainer;
    net::io_context io;
    tcp::acceptor acceptor;
};

// Its handlers run on the connection's own strand, so _busy, the parser and the response need no
// lock.
class HttpServer::Impl::Session : public std::enable_shared_from_this<Session> {
public:
    Session(Impl& server, tcp::socket&& socket) : _server(server), _stream(std::move(socket)) {
        beast::error_code ec;
        const auto peer = _stream.socket().remote_endpoint(ec);
        if (!ec) {
            _remote = peer.address().to_string();
        }
    }
    ~Session() { _server.Unregister(this); }

    void Start() {
        // weak_from_this needs an owning shared_ptr, so this cannot move into the constructor.
        _server.Register(this, weak_from_this());
        net::dispatch(_stream.get_executor(), [self = shared_from_this()] { self->Read(); });
    }

    // From any thread: close now when idle, else after the answer in flight.
    void CloseWhenIdle() {
        net::post(_stream.get_executor(), [self = shared_from_this()] {
            // A request still being read counts as idle and is dropped. When busy, nothing is done
            // here, as OnRead and Read look at `draining` themselves.
            if (!self->_busy) {
                beast::error_code ec;
                self->_stream.socket().shutdown(tcp::socket::shutdown_both, ec);
                self->_stream.socket().close(ec);
            }
        });
    }

private:
    void Read() {
        // Catches sessions that registered after Shutdown took its list, and those whose last
        // answer still promised keep-alive.
        if (_server.draining) {
            Close();
            return;
        }
        // A parser takes a single message, hence a new one; _buffer stays, since it may already
        // hold the start of the next request.
        _parser.emplace();
        _parser->body_limit(_server.options.maxBodyBytes);
        _parser->header_limit(static_cast<std::uint32_t>(_server.options.maxHeaderBytes));
        // One deadline for the whole request, not for each piece that arrives, so a slow sender
        // cannot stretch it.
        _stream.expires_after(std::chrono::seconds(_server.options.idleTimeoutSeconds));
        _busy = false;
        http::async_read(
            _stream, _buffer, *_parser,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // From here until the answer is written, CloseWhenIdle leaves the socket alone.
        _busy = true;
        if (ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
            ec == beast::error::timeout || ec == net::error::connection_reset ||
            ec == net::error::bad_descriptor) {
            Close();
            return;
        }
        // The rest of the request may be unread, so no further one could be found on this
        // connection; the reply closes it.
        if (ec == http::error::body_limit) {
            Reply(413, ErrorBody("body_too_large", "the request body is larger than allowed"),
                  false);
            return;
        }
        if (ec == http::error::header_limit) {
            Reply(431,
                  ErrorBody("headers_too_large", "the request headers are larger than allowed"),
                  false);
            return;
        }
        if (ec) {
            Reply(400, ErrorBody("bad_request", "the request is not valid HTTP/1.1"), false);
            return;
        }
        const auto& message = _parser->get();
        HttpRequest request;
        request.method = std::string(message.method_string());
        const std::string_view target(message.target().data(), message.target().size());
        const auto question = target.find('?');
        // "/a?b=1" gives "/a" and "b=1"; without a "?" the position is npos and substr takes the
        // whole target.
        request.path = std::string(target.substr(0, question));
        if (question != std::string_view::npos) {
            request.query = std::string(target.substr(question + 1));
        }
        request.body = message.body();
        request.authorization = std::string(message[http::field::authorization]);
        request.ifNoneMatch = std::string(message[http::field::if_none_match]);
        request.forwardedFor = std::string(message["X-Forwarded-For"]);
        request.remoteAddress = _remote;
        const bool keepAlive = message.keep_alive();
        HttpResponse answer;
        try {
            answer = _server.handler(request);
        } catch (const std::exception& e) {
            _server.logger.Write(LogLevel::Error, "handler failed", {{"error", e.what()}});
            answer = HttpResponse{
                500, ErrorBody("internal", "the server failed"), "application/json", {}};
        }
        _response = {};
        _response.version(11);
        _response.result(static_cast<unsigned>(answer.status));
        if (!answer.body.empty() || answer.status != 304) {
            _response.set(http::field::content_type, answer.contentType);
        }
        for (const auto& [name, value] : answer.headers) {
            // `set` replaces, so a name given twice keeps its last value, and a Content-Type here
            // overrides the one above.
            _response.set(name, value);
        }
        _response.body() = std::move(answer.body);
        // A drain begun while the handler ran turns keep-alive off in this very answer.
        Send(keepAlive && !_server.draining);
    }

    void Reply(int status, std::string body, bool keepAlive) {
        _response = {};
        _response.version(11);
        _response.result(static_cast<unsigned>(status));
        _response.set(http::field::content_type, "application/json");
        _response.body() = std::move(body);
        Send(keepAlive);
    }

    void Send(bool keepAlive) {
        _response.keep_alive(keepAlive);
        // Derives Content-Length from the body, so the body has to be in place by now.
        _response.prepare_payload();
        // The write refers to _response until it completes, which is why that is a member and not
        // a local.
        http::async_write(
            _stream, _response,
            [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                if (ec || !keepAlive) {
                    self->Close();
                    return;
                }
                self->Read();
            });
    }

    void Close() {
        _busy = false;
        beast::error_code ec;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        _stream.socket().close(ec);
    }

    Impl& _server;
    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
    http::response<http::string_body> _response;
    std::string _remote;
    bool _busy = false;
};

void HttpServer::Impl::Register(Session* session, std::weak_ptr<Session> weak) {
    std::lock_guard lock(mutex);
    sessions.emplace(session, std::move(weak));
}

// Runs from the session's destructor and locks, so nobody may drop a last session reference while
// holding the mutex.
void HttpServer::Impl::Unregister(Session* session) {
    std::lock_guard lock(mutex);
    sessions.erase(session);
    if (sessions.empty()) {
        drained.notify_all();
    }
}

void HttpServer::Impl::Accept() {
    acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor.is_open()) {
            return;
        }
        if (!ec) {
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Session>(*this, std::move(socket))->Start();
        }
        // Other accept errors cost that one connection; listening goes on.
        Accept();
    });
}

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler, Logger& logger)
    : _impl(std::make_unique<Impl>(std::move(options), std::move(handler), logger)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Listen(std::string& error) {
    beast::error_code ec;
    const auto address = net::ip::make_address(_impl->options.address, ec);
    if (ec) {
        error = "not an IP address: " + _impl->options.address;
        return false;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(_impl->options.port));
    auto& acceptor = _impl->acceptor;
    // Each step runs only if the ones before succeeded, so `ec` keeps the first error for the
    // message.
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        error = "cannot listen on " + _impl->options.address + ":" +
                std::to_string(_impl->options.port) + ": " + ec.message();
        return false;
    }
    // Only queues the first accept: nothing is served until Run, and this pending work keeps Run
    // from returning.
    _impl->Accept();
    return true;
}

int HttpServer::Port() const {
    beast::error_code ec;
    // Gives the port the system chose when options.port is 0; if the call fails, the result is 0.
    return _impl->acceptor.local_endpoint(ec).port();
}

void HttpServer::Run() {
    std::vector<std::thread> threads;
    // The calling thread is one of them: with 4 threads, 3 are started here.
    for (int i = 1; i < _impl->options.threads; ++i) {
        threads.emplace_back([this] { _impl->io.run(); });
    }
    _impl->io.run();
    for (auto& t : threads) {
        t.join();
    }
}

void HttpServer::Shutdown() {
    // Set before the list of sessions is taken, so a later session sees it in Read. A second call
    // does nothing.
    if (_impl->draining.exchange(true)) {
        return;
    }
    // The acceptor is closed on its own strand, where Accept's handler runs too, as it is not safe
    // to share between threads.
    net::post(_impl->acceptor.get_executor(), [impl = _impl.get()] {
        beast::error_code ec;
        impl->acceptor.close(ec);
    });
    // Filled under the lock but emptied after it: dropping a last reference runs Unregister, which
    // locks the same mutex.
    std::vector<std::shared_ptr<Impl::Session>> live;
    {
        std::lock_guard lock(_impl->mutex);
        for (auto& [raw, weak] : _impl->sessions) {
            if (auto session = weak.lock()) {
                live.push_back(std::move(session));
            }
        }
    }
    for (auto& session : live) {
        session->CloseWhenIdle();
    }
    live.clear();
    // The io threads end on their own once every session is gone; a stuck one is cut off.
    _impl->drainer = std::thread([impl = _impl.get()] {
        std::unique_lock lock(impl->mutex);
        // Returns at once when no session is left; otherwise Unregister wakes it or the time-out
        // ends the wait.
        impl->drained.wait_for(lock, std::chrono::seconds(impl->options.drainTimeoutSeconds),
                               [&] { return impl->sessions.empty(); });
        lock.unlock();
        // Let the acceptor close and the last writes flush before stopping.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        impl->io.stop();
    });
}

}  // namespace Bastion::Server
