// metrics.h -- request counts, latency histograms and Redis errors, rendered in the Prometheus
// text format. Routes are a fixed list, so label values stay few.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Bastion::Server {

class Metrics {
public:
    explicit Metrics(std::vector<std::string> routes);

    // `route` indexes the list given at construction; out-of-range goes to the last route.
    void Record(std::size_t route, int status, double seconds);
    void CountRedisError() { _redisErrors.fetch_add(1, std::memory_order_relaxed); }
    std::uint64_t RedisErrors() const { return _redisErrors.load(); }

    std::string Render() const;

    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

private:
    struct RouteCounters {
        std::array<std::atomic<std::uint64_t>, 6> byClass{};  // 1xx..5xx, other
        std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets{};
        std::atomic<std::uint64_t> microsecondsTotal{0};
        std::atomic<std::uint64_t> count{0};
    };
    std::vector<std::string> _routes;
    std::unique_ptr<RouteCounters[]> _counters;
    std::atomic<std::uint64_t> _redisErrors{0};
};

}  // namespace Bastion::Server
