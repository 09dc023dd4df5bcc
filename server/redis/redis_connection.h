// redis_connection.h -- one hiredis connection with connect and command time-outs. A broken
// connection reconnects on its next use; while Redis stays down calls fail fast.
#pragma once

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "server/redis/redis_address.h"
#include "server/redis/redis_reply.h"

struct redisContext;

namespace Bastion::Server {

class RedisConnection {
public:
    explicit RedisConnection(RedisAddress address);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Throw RedisUnavailable when Redis cannot be reached or the answer is late.
    RedisReply Command(const RedisCommand& words);
    // Sends every command before reading any answer: one round trip.
    std::vector<RedisReply> Pipeline(const std::vector<RedisCommand>& commands);
    std::vector<RedisReply> Pipeline(std::span<const RedisCommand* const> commands);
    RedisReply Eval(const RedisScript& script, const std::vector<std::string>& keys,
                    const std::vector<std::string>& args);

    bool Broken() const { return _context == nullptr; }

private:
    void EnsureConnected();
    void Drop();
    [[noreturn]] void Fail(const char* what);

    RedisAddress _address;
    redisContext* _context = nullptr;
    std::chrono::steady_clock::time_point _lastFailure{};
    bool _failedBefore = false;
};

// Runs the script by its digest through `send` and, when Redis has not cached it (a restart),
// once more by its source.
template <typename Send>
RedisReply EvalThrough(Send&& send, const RedisScript& script, const std::vector<std::string>& keys,
                       const std::vector<std::string>& args) {
    RedisCommand words;
    words.reserve(3 + keys.size() + args.size());
    words.insert(words.end(), {"EVALSHA", script.sha1, std::to_string(keys.size())});
    words.insert(words.end(), keys.begin(), keys.end());
    words.insert(words.end(), args.begin(), args.end());
    RedisReply reply = send(words);
    if (reply.IsError() && reply.str.rfind("NOSCRIPT", 0) == 0) {
        words[0] = "EVAL";
        words[1] = script.source;
        reply = send(words);
    }
    return reply;
}

}  // namespace Bastion::Server
