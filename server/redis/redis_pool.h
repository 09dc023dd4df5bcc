// redis_pool.h -- a few Redis connections shared by all worker threads. Each connection has a
// thread of its own that sends every call queued meanwhile as one pipeline and hands each
// caller its replies, so many requests cost Redis one read and one write, not one each.
#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "server/redis/redis_connection.h"

namespace Bastion::Server {

class RedisPool {
public:
    // `connections` is clamped to at least one.
    explicit RedisPool(RedisAddress address, int connections = 2);
    ~RedisPool();
    RedisPool(const RedisPool&) = delete;
    RedisPool& operator=(const RedisPool&) = delete;

    class Channel;

    // What a caller talks to Redis through; as RedisConnection's calls, and as safe to share.
    class Lease {
    public:
        explicit Lease(Channel& channel) : _channel(&channel) {}
        Lease* operator->() { return this; }

        // Block the caller until the answer is in; throw RedisUnavailable as the connection.
        RedisReply Command(const RedisCommand& words);
        // In one piece: no other caller's command comes between these.
        std::vector<RedisReply> Pipeline(const std::vector<RedisCommand>& commands);
        RedisReply Eval(const RedisScript& script, const std::vector<std::string>& keys,
                        const std::vector<std::string>& args);

    private:
        Channel* _channel;
    };

    Lease Acquire();
    const RedisAddress& Address() const { return _address; }

private:
    RedisAddress _address;
    std::vector<std::unique_ptr<Channel>> _channels;
    std::atomic<unsigned> _next{0};
};

}  // namespace Bastion::Server
