// log.cpp -- sinks of the engine log.
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace engine {
namespace {

// The log is the engine's one process-wide sink; everything runs on the main thread.
struct LogState {
    std::ofstream file;
    // Plain is the lowest level, so every line reaches stderr until SetStderrLevel raises this.
    LogLevel stderrLevel = LogLevel::Plain;
    // Not owned: each LogCapture adds itself on construction and removes itself on destruction.
    std::vector<LogCapture*> captures;
};

// Built on first use, so a static object in another unit can already log while it is being
// constructed.
LogState& State() {
    static LogState state;
    return state;
}

// A Warning "low" tagged "net" becomes "[warning] net: low"; a Plain line without a tag is the
// bare text.
std::string Format(LogLevel level, std::string_view text, std::string_view tag) {
    std::string line;
    if (level != LogLevel::Plain) {
        line += '[';
        line += ToString(level);
        line += "] ";
    }
    if (!tag.empty()) {
        line += tag;
        line += ": ";
    }
    line += text;
    return line;
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Plain: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text, std::string_view tag) {
    LogState& s = State();
    // Captures get the raw parts before formatting and filtering, so they also see lines that
    // stderr drops.
    for (LogCapture* capture : s.captures) {
        capture->_lines.push_back(LogLine{level, std::string(tag), std::string(text)});
    }
    std::string line = Format(level, text, tag);
    // Relies on LogLevel being declared from mildest to most severe.
    if (level >= s.stderrLevel) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        // Flushed per line so that the last messages survive a crash.
        s.file.flush();
    }
}

bool Log::OpenFile(const std::filesystem::path& file) {
    LogState& s = State();
    // An ofstream that is already open refuses another open, so the old file goes first.
    s.file.close();
    std::error_code ec;
    // The error code overload reports failure without throwing; a missing folder then shows up as
    // a failed open below.
    std::filesystem::create_directories(file.parent_path(), ec);
    s.file.open(file, std::ios::out | std::ios::app);
    if (!s.file.is_open()) {
        Write(LogLevel::Warning, "Cannot open log file " + file.string());
        return false;
    }
    return true;
}

void Log::CloseFile() { State().file.close(); }

void Log::SetStderrLevel(LogLevel minimum) { State().stderrLevel = minimum; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = State().captures;
    // Removal is by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Has(std::string_view text) const {
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::HasPart(std::string_view part) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

// Counts this exact level, not the levels above it.
int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

}  // namespace engine
