// log.cpp -- JSON lines with a UTC time stamp.
#include "server/core/log.h"

#include <nlohmann/json.hpp>

#include "server/core/clock.h"
#include "server/core/iso_time.h"

namespace Bastion::Server {
namespace {

// Writes one JSON object per line to a C stream and drops messages below the minimum level. Write
// builds the whole text first and takes the mutex just for the output, so lines from several
// threads do not mix and formatting holds nobody up.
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

}  // namespace

void Logger::Write(LogLevel level, std::string_view message, const LogFields& fields) {
    if (!Enabled(level)) {
        return;
    }
    nlohmann::ordered_json line;
    line["time"] = IsoTime(SystemNowMs());
    line["level"] = LevelName(level);
    line["msg"] = std::string(message);
    for (const auto& [key, value] : fields) {
        line[key] = value;
    }
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(_mutex);
    std::fwrite(text.data(), 1, text.size(), _sink);
    std::fflush(_sink);
}

}  // namespace Bastion::Server
