// log.cpp -- the services' log lines.
#include "services/log/log.h"

#include "engine/core/log.h"

namespace Corvane::Runtime {

// Hands one finished line to the engine log per call: the start line goes out at info level
// without a tag, errors and exceptions carry AppName.
void Log::Initialize() const {
    engine::Log::Info(kStartedLine);
}

void Log::WriteError(std::string_view message) const {
    std::string line(kErrorPrefix);
    line += message;
    engine::Log::Error(line, AppName);
}

void Log::WriteException(const std::exception& exception) const {
    engine::Log::Exception(exception.what(), AppName);
}

}  // namespace Corvane::Runtime
