// load_report.cpp -- percentiles by sorting; the counts are small enough.
#include "server/tools/loadgen/load_report.h"

#include <algorithm>
#include <cstdio>

namespace Bastion::Server::Load {

// Gathers latency samples and failure counts per endpoint under one mutex and turns them into a
// Markdown table. Merge appends a caller's samples to the shared totals, and the other methods
// read those totals. Table sorts the samples in place, which leaves the counts unchanged.
void LoadReport::Merge(Samples& samples) {
    std::lock_guard lock(_mutex);
    for (std::size_t i = 0; i < 4; ++i) {
        _all.millis[i].insert(_all.millis[i].end(), samples.millis[i].begin(),
                              samples.millis[i].end());
        _all.failures[i] += samples.failures[i];
    }
}

long long LoadReport::Requests(Endpoint endpoint) const {
    std::lock_guard lock(_mutex);
    // The enum value is the array index, so Endpoint::Count is not a valid argument.
    return static_cast<long long>(_all.millis[static_cast<std::size_t>(endpoint)].size());
}

long long LoadReport::Failures() const {
    std::lock_guard lock(_mutex);
    long long total = 0;
    for (auto f : _all.failures) {
        total += f;
    }
    return total;
}

std::string LoadReport::Table(double seconds) {
    std::lock_guard lock(_mutex);
    std::string out =
        "| endpoint | requests | requests/s | p50 ms | p99 ms | failures |\n"
        "|---|---:|---:|---:|---:|---:|\n";
    long long total = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        auto& v = _all.millis[i];
        std::sort(v.begin(), v.end());
        auto at = [&](double q) {
            // Takes the sample at the rounded-down rank without interpolating: of 200 samples, p50
            // is index 99 and p99 index 197. The empty check comes first because size() - 1 would
            // wrap around at zero.
            return v.empty() ? 0.0 : v[static_cast<std::size_t>(q * (v.size() - 1))];
        };
        char line[200];
        std::snprintf(line, sizeof line, "| %s | %zu | %.0f | %.2f | %.2f | %lld |\n",
                      kEndpointNames[i], v.size(), v.size() / seconds, at(0.5), at(0.99),
                      _all.failures[i]);
        out += line;
        total += static_cast<long long>(v.size());
    }
    char line[120];
    // Percentiles of separate endpoints cannot be added up, so those cells stay blank.
    std::snprintf(line, sizeof line, "| all | %lld | %.0f | | | |\n", total, total / seconds);
    out += line;
    return out;
}

}  // namespace Bastion::Server::Load
