// log.h -- the engine log: plain, warning, error and exception channels.
// Lines go to stderr and, once a file is opened, to a log file. Tests capture
// lines with LogCapture to assert on exact messages.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Plain, Warning, Error, Exception };

struct LogLine {
    LogLevel level = LogLevel::Plain;
    std::string tag;   // empty for untagged lines
    std::string text;  // the message exactly as given
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text, std::string_view tag = {});
    static void Info(std::string_view text, std::string_view tag = {}) { Write(LogLevel::Plain, text, tag); }
    static void Warning(std::string_view text, std::string_view tag = {}) { Write(LogLevel::Warning, text, tag); }
    static void Error(std::string_view text, std::string_view tag = {}) { Write(LogLevel::Error, text, tag); }
    static void Exception(std::string_view text, std::string_view tag = {}) { Write(LogLevel::Exception, text, tag); }

    // Appends every later line to `file` (its folder is created). Returns false and
    // keeps logging to stderr when the file cannot be opened.
    static bool OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    // Lines at or above this level reach stderr (tests silence Plain lines).
    static void SetStderrLevel(LogLevel minimum);
};

// Captures every line written while it lives (nested captures all see them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    // True when some line's text equals `text` exactly.
    bool Has(std::string_view text) const;
    // True when some line's text contains `part`.
    bool HasPart(std::string_view part) const;
    int Count(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    friend class Log;
    std::vector<LogLine> _lines;
};

std::string_view ToString(LogLevel level);

}  // namespace engine
