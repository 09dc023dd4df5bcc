// log.cpp -- JSON lines with a UTC time stamp.
#include "server/core/log.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace Bastion::Server {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms));
    return text;
}

}  // namespace

void Logger::Write(LogLevel level, std::string_view message, const LogFields& fields) {
    if (!Enabled(level)) {
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    line["level"] = LevelName(level);
    line["msg"] = std::string(message);
    for (const auto& [key, value] : fields) {
        line[key] = value;
    }
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(_mutex);
    std::fwrite(text.data(), 1, text.size(), _sink);
    std::fflush(_sink);
}

}  // namespace Bastion::Server
