// log.h -- structured log lines (one JSON object per line). Callers pass only fields that are
// safe to keep: never a token, a device secret or the key.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Bastion::Server {

enum class LogLevel { Debug, Info, Warning, Error };

using LogFields = std::vector<std::pair<std::string, std::string>>;

class Logger {
public:
    explicit Logger(LogLevel minimum = LogLevel::Info, std::FILE* sink = stderr)
        : _minimum(minimum), _sink(sink) {}

    void Write(LogLevel level, std::string_view message, const LogFields& fields = {});
    bool Enabled(LogLevel level) const { return level >= _minimum; }

private:
    LogLevel _minimum;
    std::FILE* _sink;
    std::mutex _mutex;
};

}  // namespace Bastion::Server
