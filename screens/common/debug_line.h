// debug_line.h -- a developer line at the services log's debug level (discarded in
// release, like every debug line of the screens).
#pragma once

#include <string>

#include "services/core/cv_main.h"

namespace Ombrel::Controllers {

inline void DebugLine(const std::string& text) {
    if (auto* root = Corvane::Runtime::CvMain::Inst())
        root->Log().Debug("{0}", text);
}

}  // namespace Ombrel::Controllers
