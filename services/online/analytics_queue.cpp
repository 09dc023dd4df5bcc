/*
 * Mirrors a deque of event lines in a file, oldest first. The constructor loads what the file
 * holds, pushes add at the back, and pops and the byte cap take from the front. A push within the
 * cap appends one line to the file, while removing lines from the front means writing the whole
 * file anew from memory.
 */
#include "services/online/analytics_queue.h"

#include <fstream>

#include "engine/core/log.h"

namespace Corvane::Runtime::Online {

AnalyticsQueue::AnalyticsQueue(AnalyticsQueueSettings settings) : _settings(std::move(settings)) {
    std::ifstream in(FilePath());
    std::string line;
    bool dirty = false;
    while (std::getline(in, line)) {
        // A crash mid-append leaves a cut line; it is not an event.
        if (line.size() < 2 || line.front() != '{' || line.back() != '}') {
            dirty = true;
            continue;
        }
        // The extra byte is the line break, so the sum counts what the lines take up in the file.
        _bytes += line.size() + 1;
        _lines.push_back(std::move(line));
    }
    const std::size_t before = _lines.size();
    TrimToCap();
    if (dirty || _lines.size() != before)
        Rewrite();
}

void AnalyticsQueue::TrimToCap() {
    while (!_lines.empty() && _bytes > _settings.maxBytes) {
        _bytes -= _lines.front().size() + 1;
        _lines.pop_front();
        ++_dropped;
    }
}

void AnalyticsQueue::Append(const std::string& line) {
    std::error_code ec;
    std::filesystem::create_directories(_settings.folder, ec);
    std::ofstream out(FilePath(), std::ios::app | std::ios::binary);
    out << line << '\n';
    if (!out)
        engine::Log::Warning("analytics queue: cannot append to " + FilePath().string());
}

void AnalyticsQueue::Rewrite() {
    std::error_code ec;
    std::filesystem::create_directories(_settings.folder, ec);
    // The lines go to a side file first, so a crash during the writing leaves the old queue file
    // in place. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = FilePath().string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc | std::ios::binary);
        for (const auto& line : _lines)
            out << line << '\n';
        if (!out) {
            engine::Log::Warning("analytics queue: cannot write " + temporary.string());
            return;
        }
    }
    std::filesystem::rename(temporary, FilePath(), ec);
}

void AnalyticsQueue::Push(std::string line) {
    // An event that exceeds the cap alone would push out the whole queue and then itself.
    if (line.size() + 1 > _settings.maxBytes)
        return;
    _bytes += line.size() + 1;
    _lines.push_back(std::move(line));
    // With a cap of 100, 90 bytes waiting and a 19-byte line make 110, so the oldest lines go
    // until at most 100 remain. The rewrite already includes the new line, hence no append.
    if (_bytes > _settings.maxBytes) {
        TrimToCap();
        Rewrite();
        return;
    }
    Append(_lines.back());
}

std::vector<std::string> AnalyticsQueue::Front(std::size_t count) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count && i < _lines.size(); ++i)
        out.push_back(_lines[i]);
    return out;
}

void AnalyticsQueue::Pop(std::size_t count) {
    for (std::size_t i = 0; i < count && !_lines.empty(); ++i) {
        _bytes -= _lines.front().size() + 1;
        _lines.pop_front();
    }
    Rewrite();
}

}  // namespace Corvane::Runtime::Online
