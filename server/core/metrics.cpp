// metrics.cpp -- lock-free counters, summed at render time.
#include "server/core/metrics.h"

#include <cstdio>

namespace Bastion::Server {

// Counts requests per route in atomics that many threads may raise at once, and turns them into
// Prometheus text on demand. Record puts a request into one status class and one latency bucket;
// Render adds the buckets up, since the format wants cumulative ones. The route list must not be
// empty, for Record falls back to its last entry. _routes is declared before _counters, so its
// size is known when the array is allocated.
Metrics::Metrics(std::vector<std::string> routes)
    : _routes(std::move(routes)), _counters(new RouteCounters[_routes.size()]) {}

void Metrics::Record(std::size_t route, int status, double seconds) {
    if (route >= _routes.size()) {
        route = _routes.size() - 1;
    }
    RouteCounters& c = _counters[route];
    const int cls = status / 100;
    // 204 / 100 is 2, so index 1, "2xx"; a status of 0 or 700 lands in index 5, "other".
    c.byClass[(cls >= 1 && cls <= 5) ? cls - 1 : 5].fetch_add(1, std::memory_order_relaxed);
    std::size_t bucket = 0;
    // Bounds are inclusive, as `le` means: 0.005 s stops at index 3 and 0.006 s at index 4. Above
    // 2.5 s the index is 12, the extra bucket.
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) {
        ++bucket;
    }
    c.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    // Kept in whole microseconds, so that the sum is an integer atomic.
    c.microsecondsTotal.fetch_add(static_cast<std::uint64_t>(seconds * 1e6),
                                  std::memory_order_relaxed);
    c.count.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Render() const {
    static constexpr const char* kClasses[] = {"1xx", "2xx", "3xx", "4xx", "5xx", "other"};
    std::string out;
    char line[256];
    out += "# HELP bastion_requests_total Requests answered, by route and status class.\n";
    out += "# TYPE bastion_requests_total counter\n";
    for (std::size_t r = 0; r < _routes.size(); ++r) {
        for (std::size_t k = 0; k < 6; ++k) {
            const auto n = _counters[r].byClass[k].load();
            if (n == 0) {
                continue;
            }
            std::snprintf(line, sizeof line,
                          "bastion_requests_total{route=\"%s\",status=\"%s\"} %llu\n",
                          _routes[r].c_str(), kClasses[k], static_cast<unsigned long long>(n));
            out += line;
        }
    }
    out += "# HELP bastion_request_duration_seconds Time from a whole request to its answer.\n";
    out += "# TYPE bastion_request_duration_seconds histogram\n";
    for (std::size_t r = 0; r < _routes.size(); ++r) {
        const RouteCounters& c = _counters[r];
        std::uint64_t cumulative = 0;
        for (std::size_t b = 0; b <= kBuckets.size(); ++b) {
            // With 2 requests in the first bucket and 3 in the second, the lines read 2 and then
            // 5.
            cumulative += c.buckets[b].load();
            if (b < kBuckets.size()) {
                std::snprintf(
                    line, sizeof line,
                    "bastion_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
                    _routes[r].c_str(), kBuckets[b], static_cast<unsigned long long>(cumulative));
            } else {
                std::snprintf(
                    line, sizeof line,
                    "bastion_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n",
                    _routes[r].c_str(), static_cast<unsigned long long>(cumulative));
            }
            out += line;
        }
        // Loaded after the buckets, so a request recorded in between can show here and not yet
        // above.
        std::snprintf(line, sizeof line,
                      "bastion_request_duration_seconds_sum{route=\"%s\"} %.6f\n"
                      "bastion_request_duration_seconds_count{route=\"%s\"} %llu\n",
                      _routes[r].c_str(), static_cast<double>(c.microsecondsTotal.load()) / 1e6,
                      _routes[r].c_str(), static_cast<unsigned long long>(c.count.load()));
        out += line;
    }
    out +=
        "# HELP bastion_redis_errors_total Redis calls that failed (connection, time-out, "
        "error).\n";
    out += "# TYPE bastion_redis_errors_total counter\n";
    out += "bastion_redis_errors_total " + std::to_string(_redisErrors.load()) + "\n";
    return out;
}

}  // namespace Bastion::Server
