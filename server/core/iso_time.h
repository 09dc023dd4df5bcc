// iso_time.h -- ISO 8601 UTC text of an instant, with milliseconds.
#pragma once

#include <cstdint>
#include <string>

namespace Bastion::Server {

// "2026-06-03T12:00:00.000Z" for milliseconds since 1970-01-01 UTC.
std::string IsoTime(std::int64_t ms);

}  // namespace Bastion::Server
