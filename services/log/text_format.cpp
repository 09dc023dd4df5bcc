// text_format.cpp -- default texts and "{n}" substitution.
#include "services/log/text_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace Corvane::Runtime::TextFormat {
namespace {

// Exponent form as the game's default texts print it: "1E-05", "1E+20".
std::string WithExponentStyle(std::string text) {
    const auto e = text.find('e');
    // Text in fixed form has no exponent and passes through unchanged.
    if (e == std::string::npos) {
        return text;
    }
    // "1.5e+20" splits into "1.5", the sign '+' and "20", and comes back as "1.5E+20".
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    char sign = '+';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) {
        sign = exponent[0];
        exponent.erase(0, 1);
    }
    while (exponent.size() < 2) {
        exponent.insert(exponent.begin(), '0');
    }
    return mantissa + "E" + sign + exponent;
}

template <class F>
std::string FloatText(F value) {
    // NaN and the infinities are answered first because std::to_chars would spell them "nan" and
    // "inf".
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Plain digits for magnitudes a player or designer would write, exponents otherwise.
    constexpr F kSmallest = static_cast<F>(1e-4);
    // The upper bound is exclusive: 999999999999999.0 prints in plain digits, 1e15 prints as
    // "1E+15". At the lower end 0.0001 stays plain and 0.00001 becomes "1E-05".
    constexpr F kLargest = static_cast<F>(1e15);
    std::array<char, 64> buffer{};
    const F magnitude = std::fabs(value);
    // Zero lies below kSmallest, so without its own test it would print as "0E+00".
    const bool plain = magnitude == 0 || (magnitude >= kSmallest && magnitude < kLargest);
    // With no precision given, std::to_chars writes the shortest digits that read back to the same
    // value. The bounds on the plain form keep its text well within the buffer.
    const auto result = plain ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::fixed)
                              : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                              std::chars_format::scientific);
    return WithExponentStyle(std::string(buffer.data(), result.ptr));
}

}  // namespace

std::string ToText(float value) {
    return FloatText(value);
}
std::string ToText(double value) {
    return FloatText(value);
}
std::string ToText(bool value) {
    return value ? "True" : "False";
}
std::string ToText(std::int64_t value) {
    return std::to_string(value);
}
std::string ToText(std::uint64_t value) {
    return std::to_string(value);
}

std::string FormatList(std::string_view format, std::initializer_list<std::string> args) {
    const std::vector<std::string> texts(args);
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are taken before items, so "{{0}}" yields the text "{0}" and no argument
        // is used.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        // A single '}' outside an item also lands here and is copied.
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const auto close = format.find('}', i);
        // An item that is never closed ends the scan, and the rest of the format is copied as it
        // stands.
        if (close == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        const std::string_view item = format.substr(i + 1, close - i - 1);
        std::size_t index = 0;
        const auto parsed = std::from_chars(item.data(), item.data() + item.size(), index);
        // The number must fill the whole item: for "{0:F2}" parsing stops at ':', so the item is
        // copied with its braces.
        if (parsed.ec == std::errc() && parsed.ptr == item.data() + item.size() && !item.empty() &&
            index < texts.size()) {
            // The inserted text is not scanned again, so braces inside an argument survive.
            out += texts[index];
        } else {
            out.append(format.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}

}  // namespace Corvane::Runtime::TextFormat
