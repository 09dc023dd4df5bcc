/*
 * Checks the connection pool against a real Redis: replies must reach the caller that asked while
 * many threads share one connection, and calls must fail with RedisUnavailable during an outage
 * and work again after it.
 */
#include "server/redis/redis_pool.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/server/support/redis_process.h"

namespace Bastion::Server::Testing {
namespace {

RedisAddress At(const RedisProcess& redis) {
    RedisAddress address;
    address.port = redis.Port();
    address.retryAfterFailureMs = 0;
    return address;
}

// Many callers share one connection's pipelines: each must get its own answers, in its order.
TEST(RedisPool, EveryCallerGetsItsOwnRepliesFromTheSharedPipelines) {
    RedisProcess redis;
    RedisPool pool(At(redis), 1);
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    // Each thread counts in its own element, so no lock is needed; the counts are read only after
    // the joins.
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string key = "k" + std::to_string(t);
            for (int i = 1; i <= kRounds; ++i) {
                // The mark is unique to a thread and round. Thread 3 in round 7 must get 7, "3:7"
                // and 7, so a reply that strayed from another caller or came out of order shows
                // up.
                const std::string mark = std::to_string(t) + ":" + std::to_string(i);
                const auto replies =
                    pool.Acquire()->Pipeline({{"INCR", key}, {"ECHO", mark}, {"INCRBY", key, "0"}});
                if (replies.size() != 3 || replies[0].integer != i || replies[1].str != mark ||
                    replies[2].integer != i) {
                    ++wrong[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "caller " << t;
    }
}

TEST(RedisPool, CallersGetUnavailableWhileRedisIsDownAndServiceAfterwards) {
    RedisProcess redis;
    RedisPool pool(At(redis), 2);
    EXPECT_EQ(pool.Acquire()->Command({"PING"}).str, "PONG");
    redis.Kill();
    // Four calls for a pool of two give both connections a chance to be used, here while Redis is
    // down and below after its return.
    for (int i = 0; i < 4; ++i) {
        EXPECT_THROW(pool.Acquire()->Command({"PING"}), RedisUnavailable);
    }
    redis.Start();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pool.Acquire()->Command({"PING"}).str, "PONG");
    }
    // A script Redis forgot with the restart runs from its source.
    const RedisScript script("return ARGV[1]");
    EXPECT_EQ(pool.Acquire()->Eval(script, {}, {"back"}).str, "back");
}

}  // namespace
}  // namespace Bastion::Server::Testing
