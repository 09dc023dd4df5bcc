// config_store.h -- writing an environment's remote configuration document (the operator's
// side; the game only reads).
#pragma once

#include <string>

#include "server/redis/redis_connection.h"

namespace Bastion::Server {

bool IsEnvironmentName(const std::string& name);

// Checks the document (a JSON object of keys to booleans, numbers or strings), stores it
// compactly with a fresh ETag; false with `error` for a bad document.
bool PutConfigDocument(RedisConnection& redis, const std::string& environment,
                       const std::string& document, std::string& etag, std::string& error);

}  // namespace Bastion::Server
