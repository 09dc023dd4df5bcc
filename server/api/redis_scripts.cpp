// redis_scripts.cpp -- script sources; Redis caches them by SHA-1.
#include "server/api/redis_scripts.h"

namespace Bastion::Server::Scripts {

// Holds the Lua sources, each built once on first use as a function-local static and handed out by
// reference. Redis runs a script without interleaving other commands, so what it reads stays true
// until it writes.
const RedisScript& SignIn() {
    static const RedisScript script(R"lua(
local rec = redis.call('HMGET', KEYS[1], 'player', 'salt', 'hash')
if rec[1] then return {rec[1], rec[2], rec[3], 0} end
redis.call('HSET', KEYS[1], 'player', ARGV[1], 'salt', ARGV[2], 'hash', ARGV[3], 'created', ARGV[4])
return {ARGV[1], ARGV[2], ARGV[3], 1}
)lua");
    return script;
}

// A missing item counts as version 0. With 3 stored, expecting 3 writes version 4, while expecting
// 2 returns the stored copy untouched. The item limit applies only to a key not yet in the index,
// so a full player can still update old items.
const RedisScript& SavePut() {
    static const RedisScript script(R"lua(
local v = tonumber(redis.call('HGET', KEYS[1], 'v') or '0')
if v ~= tonumber(ARGV[1]) then
  local cur = redis.call('HMGET', KEYS[1], 'value', 't')
  return {0, v, cur[1], cur[2]}
end
if v == 0 and redis.call('SISMEMBER', KEYS[2], ARGV[4]) == 0 then
  if redis.call('SCARD', KEYS[2]) >= tonumber(ARGV[5]) then return {-1} end
  redis.call('SADD', KEYS[2], ARGV[4])
end
redis.call('HSET', KEYS[1], 'v', v + 1, 'value', ARGV[2], 't', ARGV[3])
return {1, v + 1}
)lua");
    return script;
}

// Growth is measured from the last accepted score, or from 0 at the week's start. With a burst of
// 1000, 5 per second, and 2000 stored 60 seconds ago, the ceiling is 2000 + 1000 + 300 = 3300, so
// 3301 is refused before anything is written. A score that does not improve skips this check but
// may still change the name.
const RedisScript& ScoreSubmit() {
    static const RedisScript script(R"lua(
local player = ARGV[1]
local score = tonumber(ARGV[2])
local best = tonumber(redis.call('ZSCORE', KEYS[1], player) or '-1')
local improved = score > best
if improved then
  local baseScore, baseMs = 0, tonumber(ARGV[7])
  local g = redis.call('HGET', KEYS[3], player)
  if g then
    local sp = string.find(g, ' ')
    baseScore = tonumber(string.sub(g, 1, sp - 1))
    baseMs = tonumber(string.sub(g, sp + 1))
  end
  local elapsed = (tonumber(ARGV[3]) - baseMs) / 1000
  if elapsed < 0 then elapsed = 0 end
  if score - baseScore > tonumber(ARGV[6]) + tonumber(ARGV[5]) * elapsed then
    return {-1, math.max(best, 0)}
  end
end
-- Names rarely change: writing only a change spares the append-only file a line a submit.
if redis.call('HGET', KEYS[2], player) ~= ARGV[4] then
  redis.call('HSET', KEYS[2], player, ARGV[4])
end
if improved then
  local added = redis.call('ZADD', KEYS[1], score, player)
  redis.call('HSET', KEYS[3], player, ARGV[2] .. ' ' .. ARGV[3])
  best = score
  if added == 1 then
    -- A new entry: (re)arm the board's expiry; later submits leave it be.
    local ttl = tonumber(ARGV[8])
    redis.call('EXPIRE', KEYS[1], ttl)
    redis.call('EXPIRE', KEYS[2], ttl)
    redis.call('EXPIRE', KEYS[3], ttl)
  end
end
return {improved and 1 or 0, best, redis.call('ZREVRANK', KEYS[1], player)}
)lua");
    return script;
}

// Missing values are returned as false, which Redis turns into nil; a Lua nil would cut the array
// short of the five elements ReadBoard requires. HMGET needs at least one field, hence the test
// for an empty top.
const RedisScript& BoardRead() {
    static const RedisScript script(R"lua(
local top = redis.call('ZREVRANGE', KEYS[1], 0, tonumber(ARGV[2]) - 1, 'WITHSCORES')
local names = {}
if #top > 0 then
  local ids = {}
  for i = 1, #top, 2 do ids[#ids + 1] = top[i] end
  names = redis.call('HMGET', KEYS[2], unpack(ids))
end
local rank = redis.call('ZREVRANK', KEYS[1], ARGV[1])
local score = redis.call('ZSCORE', KEYS[1], ARGV[1])
return {top, names, rank or false, score or false, redis.call('HGET', KEYS[2], ARGV[1]) or false}
)lua");
    return script;
}

}  // namespace Bastion::Server::Scripts
