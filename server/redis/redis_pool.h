// redis_pool.h -- connections shared by the worker threads; a lease returns its connection on
// destruction (a broken one too: it reconnects on its next use).
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "server/redis/redis_connection.h"

namespace Bastion::Server {

class RedisPool {
public:
    explicit RedisPool(RedisAddress address) : _address(std::move(address)) {}

    class Lease {
    public:
        Lease(RedisPool& pool, std::unique_ptr<RedisConnection> connection)
            : _pool(&pool), _connection(std::move(connection)) {}
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        RedisConnection* operator->() { return _connection.get(); }
        RedisConnection& operator*() { return *_connection; }

    private:
        RedisPool* _pool;
        std::unique_ptr<RedisConnection> _connection;
    };

    Lease Acquire();
    const RedisAddress& Address() const { return _address; }

private:
    void Return(std::unique_ptr<RedisConnection> connection);

    RedisAddress _address;
    std::mutex _mutex;
    std::vector<std::unique_ptr<RedisConnection>> _idle;
};

}  // namespace Bastion::Server
