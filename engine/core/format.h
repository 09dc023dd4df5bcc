// format.h -- composite formatting and invariant parsing of numbers, the way the
// game's texts and logs print them: "{0}", "{0}/{1}", "{0:n0}", "${0:####.##}", "{0,5}".
//
// Default texts: floats print the shortest digits that read back to the same value
// (0.916f -> "0.916", 1.0f -> "1", 1e-5f -> "1E-05"), booleans print "True"/"False".
// Formats with a number of decimals round the shortest digits half away from zero
// (2.675f with "F2" -> "2.68"); rounding in the game's rules is half to even and
// lives in mathf::RoundHalfEven.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// Separators used by "N" formats and custom "#,##0" formats. The default is the
// invariant culture; the game may switch to the player's locale.
struct NumberCulture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
};
void SetNumberCulture(const NumberCulture& culture);
const NumberCulture& CurrentNumberCulture();

// One argument of a composite format. Holds views of strings: use it only within
// the full expression that builds it (as Format does).
class FormatArg {
public:
    FormatArg(bool value) : _kind(Kind::Bool), _int(value ? 1 : 0) {}
    FormatArg(char value) : _kind(Kind::Text), _text(&_char, 1), _char(value) {}
    template <class T>
    requires(std::is_integral_v<T>&& std::is_signed_v<T> && !std::is_same_v<T, bool> &&
             !std::is_same_v<T, char>) FormatArg(T value)
        : _kind(Kind::Int), _int(static_cast<std::int64_t>(value)) {}
    template <class T>
    requires(std::is_integral_v<T>&& std::is_unsigned_v<T> && !std::is_same_v<T, bool>)
        FormatArg(T value)
        : _kind(Kind::UInt), _uint(static_cast<std::uint64_t>(value)) {}
    FormatArg(float value) : _kind(Kind::Float), _double(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(const char* value) : _kind(Kind::Text), _text(value ? value : "") {}
    FormatArg(std::string_view value) : _kind(Kind::Text), _text(value) {}
    FormatArg(const std::string& value) : _kind(Kind::Text), _text(value) {}
    FormatArg(const FormatArg& other);
    FormatArg& operator=(const FormatArg&) = delete;

    // The argument's text for a format string such as "n0", "F2", "####.##" or "".
    std::string Text(std::string_view format = {}) const;

private:
    enum class Kind { Bool, Int, UInt, Float, Double, Text };
    Kind _kind;
    std::int64_t _int = 0;
    std::uint64_t _uint = 0;
    double _double = 0.0;
    std::string_view _text;
    char _char = 0;
};

// Replaces "{index[,alignment][:format]}" items by the arguments' texts; "{{" and
// "}}" are literal braces. A missing argument or a malformed item is reported to
// the log and left in the output as written.
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, {FormatArg(args)...});
}

// Default texts.
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(bool value);
std::string ToText(std::int64_t value);
inline std::string ToText(int value) {
    return ToText(static_cast<std::int64_t>(value));
}

// A number formatted alone: FormatNumber(1234.5, "n0") == "1,235".
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(std::int64_t value, std::string_view format);

// Invariant-culture parsing: optional blanks around, optional sign, '.' decimals,
// ',' group separators in the integer part, exponents. False (out untouched) when
// the whole text is not a number.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);

}  // namespace engine
