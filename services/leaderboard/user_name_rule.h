// user_name_rule.h -- whether a text may stand on a leaderboard as a player's name.
// 3 to 24 characters; starts with an ASCII letter; then letters or digits of any script, "_",
// "-" or "."; ends with an ASCII letter or digit, or with "_" not right after "-" or ".".
#pragma once

#include <cstddef>
#include <string_view>

namespace Ombrel::Model::Leaderboard {

inline constexpr std::size_t kUserNameMinLength = 3;
inline constexpr std::size_t kUserNameMaxLength = 24;

// `name` is UTF-8; invalid UTF-8 is refused. Lengths count characters (code points).
bool IsValidUserName(std::string_view name);

// The profanity filter's verdict; it accepts every name.
bool IsOffensive(std::string_view name);

}  // namespace Ombrel::Model::Leaderboard
