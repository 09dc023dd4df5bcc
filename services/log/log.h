// log.h -- the services' log front end: only errors reach the engine log.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "services/log/text_format.h"

namespace Corvane::Runtime {

class Log {
public:
    static constexpr std::string_view kDefaultAppName = "VelkitApp";
    // Written before every error message: the word and eight blanks.
    static constexpr std::string_view kErrorPrefix = "ERROR        ";
    static constexpr std::string_view kStartedLine = "Application started - awake";

    // Tag of every error line.
    std::string AppName{kDefaultAppName};

    // Writes the start line (plain, untagged). The services root calls it once before
    // its first frame.
    void Initialize() const;

    // Accepted and discarded: development chatter never reaches the engine log.
    template <class... Args>
    void Debug(std::string_view, const Args&...) const {}
    template <class... Args>
    void Info(std::string_view, const Args&...) const {}
    template <class... Args>
    void Verbose(std::string_view, const Args&...) const {}
    template <class... Args>
    void Warning(std::string_view, const Args&...) const {}

    // "ERROR        " + the formatted message, as an error tagged with AppName.
    template <class... Args>
    void Error(std::string_view format, const Args&... args) const {
        WriteError(TextFormat::Format(format, args...));
    }
    // The same line, then the exception on the engine log's exception channel.
    template <class... Args>
    void Error(const std::exception& exception, std::string_view format,
               const Args&... args) const {
        WriteError(TextFormat::Format(format, args...));
        WriteException(exception);
    }

private:
    void WriteError(std::string_view message) const;
    void WriteException(const std::exception& exception) const;
};

}  // namespace Corvane::Runtime
