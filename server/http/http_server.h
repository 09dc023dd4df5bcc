// http_server.h -- HTTP/1.1 with keep-alive on Boost.Beast. Handlers run on the worker
// threads and may block (they call Redis); each connection is served in order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/core/log.h"
#include "server/http/http_message.h"

namespace Bastion::Server {

struct HttpServerOptions {
    std::string address = "127.0.0.1";
    int port = 8080;  // 0: any free port
    int threads = 8;
    std::size_t maxBodyBytes = 256 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    int idleTimeoutSeconds = 60;
    int drainTimeoutSeconds = 10;  // shutdown waits this long for requests in flight
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

class HttpServer {
public:
    HttpServer(HttpServerOptions options, HttpHandler handler, Logger& logger);
    ~HttpServer();

    // Binds and listens; false with `error` when the address is taken or wrong.
    bool Listen(std::string& error);
    int Port() const;
    // Serves until Shutdown() has drained the connections.
    void Run();
    // Thread-safe: stops accepting, closes idle connections, lets answers in flight finish.
    void Shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Bastion::Server
