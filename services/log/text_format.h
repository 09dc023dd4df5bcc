// text_format.h -- composite "{0}" formatting for the services' log lines.
// Kept small until the engine's own formatting is available to every module.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvane::Runtime::TextFormat {

// Default texts: floats as the shortest digits that read back to the same value
// (0.916f -> "0.916"), booleans "True"/"False", integers in decimal digits.
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(bool value);
std::string ToText(std::int64_t value);
std::string ToText(std::uint64_t value);

template <class T>
std::string ArgText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return ToText(value);
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return ToText(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return ToText(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return ToText(value);
    } else {
        return std::string(std::string_view(value));
    }
}

// Replaces "{n}" by the n-th text; "{{" and "}}" are literal braces. An item
// naming a missing argument, or a malformed one, stays in the output as written.
std::string FormatList(std::string_view format, std::initializer_list<std::string> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, {ArgText(args)...});
}

}  // namespace Corvane::Runtime::TextFormat
