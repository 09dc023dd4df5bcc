// log.h -- the services' log front end: only errors reach the engine log.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/format.h"

namespace Corvane::Runtime {

class Log {
public:
    static constexpr std::string_view kDefaultAppName = "VelkitApp";
    // Written before every error message: the word and eight blanks.
    static constexpr std::string_view kErrorPrefix = "ERROR        ";
    static constexpr std::string_view kStartedLine = "Application started - awake";

    enum class Level { Debug, Info, Verbose, Warning };

    // Tag of every error line.
    std::string AppName{kDefaultAppName};
    // Sees the lines of the discarded levels (developer tools, tests); none by
    // default, and nothing of them reaches the engine log either way.
    std::function<void(Level, const std::string&)> discardedLines;

    // Writes the start line (plain, untagged). The services root calls it once before
    // its first frame.
    void Initialize() const;

    // Accepted and discarded: development chatter never reaches the engine log.
    template <class... Args>
    void Debug(std::string_view format, const Args&... args) const {
        Discard(Level::Debug, format, args...);
    }
    template <class... Args>
    void Info(std::string_view format, const Args&... args) const {
        Discard(Level::Info, format, args...);
    }
    template <class... Args>
    void Verbose(std::string_view format, const Args&... args) const {
        Discard(Level::Verbose, format, args...);
    }
    template <class... Args>
    void Warning(std::string_view format, const Args&... args) const {
        Discard(Level::Warning, format, args...);
    }

    // "ERROR        " + the formatted message, as an error tagged with AppName.
    template <class... Args>
    void Error(std::string_view format, const Args&... args) const {
        WriteError(engine::Format(format, args...));
    }
    // The same line, then the exception on the engine log's exception channel.
    template <class... Args>
    void Error(const std::exception& exception, std::string_view format,
               const Args&... args) const {
        WriteError(engine::Format(format, args...));
        WriteException(exception);
    }

private:
    template <class... Args>
    void Discard(Level level, std::string_view format, const Args&... args) const {
        if (discardedLines) {
            discardedLines(level, engine::Format(format, args...));
        }
    }
    void WriteError(std::string_view message) const;
    void WriteException(const std::exception& exception) const;
};

}  // namespace Corvane::Runtime
