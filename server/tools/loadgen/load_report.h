// load_report.h -- latencies per endpoint, merged from the generator's threads, and the table.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <vector>

namespace Bastion::Server::Load {

enum class Endpoint { SignIn, ScoreSubmit, BoardRead, SavePut, Count };
inline constexpr std::array<const char*, 4> kEndpointNames = {"signin", "score_submit",
                                                              "board_read", "save_put"};

struct Samples {
    std::array<std::vector<float>, 4> millis;  // one per answered request
    std::array<long long, 4> failures{};       // transport errors and 5xx / unexpected 4xx
};

class LoadReport {
public:
    void Merge(Samples& samples);
    // A table: endpoint, requests, per second, p50, p99, failures.
    std::string Table(double seconds);
    long long Requests(Endpoint endpoint) const;
    long long Failures() const;

private:
    mutable std::mutex _mutex;
    Samples _all;
};

}  // namespace Bastion::Server::Load
