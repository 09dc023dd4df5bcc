// redis_pool.cpp -- callers queue their commands and sleep; the channel's thread takes the
// whole queue, writes it in one go and reads the replies back in order. Calls that arrive
// while a batch is out wait for the next one, so the batches grow with the load by themselves.
#include "server/redis/redis_pool.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace Bastion::Server {

namespace {

struct Call {
    std::span<const RedisCommand> commands;
    std::vector<RedisReply> replies;
    std::exception_ptr failure;
    // A plain futex sleep: a semaphore's spin-and-yield costs more than it saves here.
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
};

}  // namespace

class RedisPool::Channel {
public:
    explicit Channel(const RedisAddress& address)
        : _connection(address), _thread([this] { Serve(); }) {}
    ~Channel() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _thread.join();
    }

    std::vector<RedisReply> Run(std::span<const RedisCommand> commands) {
        Call call;
        call.commands = commands;
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(&call);
        }
        _wake.notify_one();
        {
            std::unique_lock lock(call.mutex);
            call.answered.wait(lock, [&] { return call.done; });
        }
        if (call.failure) {
            std::rethrow_exception(call.failure);
        }
        return std::move(call.replies);
    }

private:
    void Serve() {
        std::vector<Call*> batch;
        std::vector<const RedisCommand*> words;
        for (;;) {
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return _stopping || !_queue.empty(); });
                if (_queue.empty()) {
                    return;  // stopping, and nobody waits
                }
                batch.swap(_queue);
            }
            words.clear();
            for (const Call* call : batch) {
                for (const RedisCommand& command : call->commands) {
                    words.push_back(&command);
                }
            }
            try {
                auto replies = _connection.Pipeline(words);
                std::size_t at = 0;
                for (Call* call : batch) {
                    const auto end = at + call->commands.size();
                    call->replies.assign(std::make_move_iterator(replies.begin() + at),
                                         std::make_move_iterator(replies.begin() + end));
                    at = end;
                }
            } catch (...) {
                // The whole batch shares the connection's fate; each caller answers 503.
                for (Call* call : batch) {
                    call->failure = std::current_exception();
                }
            }
            for (Call* call : batch) {
                std::lock_guard lock(call->mutex);
                call->done = true;
                call->answered.notify_one();
            }
            batch.clear();
        }
    }

    RedisConnection _connection;  // used by the channel's thread only
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Call*> _queue;
    bool _stopping = false;
    std::thread _thread;  // last: it starts once the rest is built
};

RedisPool::RedisPool(RedisAddress address, int connections) : _address(std::move(address)) {
    for (int i = 0; i < std::max(1, connections); ++i) {
        _channels.push_back(std::make_unique<Channel>(_address));
    }
}

RedisPool::~RedisPool() = default;

RedisPool::Lease RedisPool::Acquire() {
    const unsigned n = _next.fetch_add(1, std::memory_order_relaxed);
    return Lease(*_channels[n % _channels.size()]);
}

RedisReply RedisPool::Lease::Command(const RedisCommand& words) {
    return std::move(_channel->Run(std::span(&words, 1)).front());
}

std::vector<RedisReply> RedisPool::Lease::Pipeline(const std::vector<RedisCommand>& commands) {
    if (commands.empty()) {
        return {};
    }
    return _channel->Run(commands);
}

RedisReply RedisPool::Lease::Eval(const RedisScript& script, const std::vector<std::string>& keys,
                                  const std::vector<std::string>& args) {
    return EvalThrough([this](const RedisCommand& words) { return Command(words); }, script, keys,
                       args);
}

}  // namespace Bastion::Server
