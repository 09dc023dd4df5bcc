// server_app.h -- one server instance put together: the key, the Redis pool, the API and the
// HTTP listener. The executable and the tests build it the same way.
#pragma once

#include <memory>
#include <string>

#include "server/app/server_settings.h"

namespace Bastion::Server {

class ServerApp {
public:
    // Nothing, with `error`, when the key file or the listen address is unusable.
    static std::unique_ptr<ServerApp> Create(ServerSettings settings, Logger& logger,
                                             std::string& error);
    ~ServerApp();

    int Port() const;
    void Run();       // until Shutdown() has drained
    void Shutdown();  // thread-safe

private:
    struct Parts;
    explicit ServerApp(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> _parts;
};

}  // namespace Bastion::Server
