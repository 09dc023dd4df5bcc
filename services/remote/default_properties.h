// default_properties.h -- the remote keys the services read themselves.
#pragma once

#include <string_view>

namespace Corvane::Runtime::Remote::DefaultProperties::Keys {

// Days after a session at which reminders fire (a number list as text).
inline constexpr std::string_view LocalNotification = "LNDAYS";
inline constexpr std::string_view RatingEnabled = "RATING_ENABLED";
// Stages after which the rating prompt shows (a number list as text).
inline constexpr std::string_view RatingMatchEnd = "RATING_MATCH_END";

}  // namespace Corvane::Runtime::Remote::DefaultProperties::Keys
