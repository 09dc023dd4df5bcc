// redis_pool.cpp -- a free list under a mutex; connections open lazily.
#include "server/redis/redis_pool.h"

namespace Bastion::Server {

RedisPool::Lease::~Lease() {
    if (_connection) {
        _pool->Return(std::move(_connection));
    }
}

RedisPool::Lease RedisPool::Acquire() {
    {
        std::lock_guard lock(_mutex);
        if (!_idle.empty()) {
            auto connection = std::move(_idle.back());
            _idle.pop_back();
            return Lease(*this, std::move(connection));
        }
    }
    return Lease(*this, std::make_unique<RedisConnection>(_address));
}

void RedisPool::Return(std::unique_ptr<RedisConnection> connection) {
    // A broken connection is kept too: it remembers the failure time, which keeps calls fast
    // while Redis is down, and it reconnects on its own.
    std::lock_guard lock(_mutex);
    _idle.push_back(std::move(connection));
}

}  // namespace Bastion::Server
