// remote_value.h -- one typed value of the remote configuration.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Corvane::Runtime::Remote {

using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;
using RemoteValueTable = std::map<std::string, RemoteValue, std::less<>>;

}  // namespace Corvane::Runtime::Remote
