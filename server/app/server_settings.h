// server_settings.h -- everything one server instance is started with.
#pragma once

#include <filesystem>

#include "server/api/api_options.h"
#include "server/core/clock.h"
#include "server/core/log.h"
#include "server/http/http_server.h"
#include "server/redis/redis_address.h"

namespace Bastion::Server {

struct ServerSettings {
    HttpServerOptions http;
    RedisAddress redis;
    ApiOptions api;
    std::filesystem::path keyFile = "bastion-server.key";
    // The game's designer data (names, score limits); empty: DefaultDataFolder().
    std::filesystem::path dataFolder;
    WallClock clock = SystemNowMs;
};

// The data folder of the tree the server was built from.
std::filesystem::path DefaultDataFolder();

}  // namespace Bastion::Server
