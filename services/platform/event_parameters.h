// event_parameters.h -- the parameters of one analytics event, in the order added.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvane::Runtime::Platform {

using EventParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace Corvane::Runtime::Platform
