// redis_address.h -- where Redis listens and how long the server waits for it.
#pragma once

#include <string>

namespace Bastion::Server {

struct RedisAddress {
    std::string host = "127.0.0.1";
    int port = 6379;
    int connectTimeoutMs = 250;
    int commandTimeoutMs = 1000;
    // After a failed connect, calls fail at once for this long instead of each waiting.
    int retryAfterFailureMs = 100;
    // Connections an instance keeps; each pipelines the calls of all its worker threads.
    int connections = 2;
};

}  // namespace Bastion::Server
