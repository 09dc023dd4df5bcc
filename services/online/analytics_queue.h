// analytics_queue.h -- events waiting for the server, one JSON object a line in a file, so they
// survive a crash or a week offline and leave in the order recorded. Capped: past the cap the
// oldest go first, so the file never grows without bound.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::Runtime::Online {

struct AnalyticsQueueSettings {
    static constexpr const char* kFileName = "analytics_queue.jsonl";
    static constexpr std::size_t kDefaultMaxBytes = 2 * 1024 * 1024;
    std::filesystem::path folder;
    std::size_t maxBytes = kDefaultMaxBytes;
};

class AnalyticsQueue {
public:
    // Reads what an earlier run left; lines that are not one object are dropped.
    explicit AnalyticsQueue(AnalyticsQueueSettings settings);

    // `line` is one event object without a line break.
    void Push(std::string line);
    // The first `count` events (fewer when fewer wait).
    std::vector<std::string> Front(std::size_t count) const;
    // Forgets the first `count` events (those the server took).
    void Pop(std::size_t count);
    std::size_t Size() const { return _lines.size(); }
    std::size_t Bytes() const { return _bytes; }
    // How many were dropped for the cap in this run.
    std::size_t Dropped() const { return _dropped; }
    std::filesystem::path FilePath() const {
        return _settings.folder / AnalyticsQueueSettings::kFileName;
    }

private:
    void TrimToCap();
    void Rewrite();
    void Append(const std::string& line);

    AnalyticsQueueSettings _settings;
    std::deque<std::string> _lines;
    std::size_t _bytes = 0;
    std::size_t _dropped = 0;
};

}  // namespace Corvane::Runtime::Online
