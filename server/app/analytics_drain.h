// analytics_drain.h -- moves analytics events from the Redis stream into daily JSON-lines
// files ("events-YYYY-MM-DD.jsonl", by the day the server received them). An event is
// acknowledged only after its line is on disk, so a crash repeats events, never loses them;
// each line carries its stream id to spot a repeat.
#pragma once

#include <atomic>
#include <filesystem>

#include "server/core/log.h"
#include "server/redis/redis_connection.h"

namespace Bastion::Server {

struct DrainResult {
    long long events = 0;
    std::string error;  // empty unless the drain stopped on a failure
};

// Until `stop` is set, or, with `once`, until the stream has nothing new.
DrainResult DrainAnalytics(RedisConnection& redis, const std::filesystem::path& folder, bool once,
                           const std::atomic<bool>& stop, Logger& logger);

}  // namespace Bastion::Server
