// redis_scripts.h -- the Lua scripts that make each read-check-write one atomic step.
#pragma once

#include "server/redis/redis_reply.h"

namespace Bastion::Server::Scripts {

// KEYS device; ARGV player, salt, hash, now. Creates the device unless it exists; returns
// {player, salt, hash, created(0|1)}.
const RedisScript& SignIn();
// KEYS item, index; ARGV expected version, value, now ms, item key, max items.
// Returns {1, new version} | {0, stored version, value, time} | {-1} (too many items).
const RedisScript& SavePut();
// KEYS board, names, growth; ARGV player, score, now ms, name, per second, burst, week start
// ms, seconds to keep the board. Returns {improved(0|1), best, rank} | {-1, best} (implausible).
const RedisScript& ScoreSubmit();
// KEYS board, names; ARGV player, limit. Returns {top with scores, names, rank, score, name}.
const RedisScript& BoardRead();

}  // namespace Bastion::Server::Scripts
