// debug_log.h -- developer diagnostics of the framework (state changes, start-up
// steps). They go to the engine log as plain lines tagged "Debug", so tests can
// capture them and the stderr level can hide them.
#pragma once

#include <string_view>

#include "engine/core/log.h"

namespace Ombrel::Util {

struct DebugLog {
    static constexpr std::string_view TAG = "Debug";
    static void Write(std::string_view text) { engine::Log::Info(text, TAG); }
};

}  // namespace Ombrel::Util
