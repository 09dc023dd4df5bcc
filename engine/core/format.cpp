// format.cpp -- digits, rounding and the standard and custom number formats.
#include "engine/core/format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Digits at which the default text of a float / double switches to scientific form.
constexpr int kFloatGeneralDigits = 7;
// Doubles stay plain up to scale 15: 1e14 prints as 100000000000000, while 1e15 has scale 16 and
// prints as 1E+15.
constexpr int kDoubleGeneralDigits = 15;
constexpr int kDefaultDecimals = 2;
// A text (a translation, a designer's format) chooses these: "{0,2000000000}" or "D999999999"
// would ask for gigabytes. The old .NET limit for digits; far more padding than a screen holds.
constexpr int kMaxPrecision = 99;
constexpr int kMaxAlignment = 1000;
constexpr int kGroupSize = 3;

NumberCulture& Culture() {
    static NumberCulture culture;
    return culture;
}

// A finite number as decimal digits: value = 0.d1d2d3... x 10^scale, no leading or
// trailing zeros in `digits` (empty for zero).
struct Decimal {
    // 1234.5 is "12345" with scale 4, 0.05 is "5" with scale -1, and 1200 is "12" with scale 4.
    // Trimming trailing zeros leaves the scale alone, and the functions that change digits keep
    // them trimmed, because IsZero only looks for an empty string.
    std::string digits;
    int scale = 0;
    bool negative = false;
};

// to_chars without a precision writes the fewest digits that read back as the same T, so the type
// matters: a float and its widened double give different digits. 1234.5 is written "1.2345e+03";
// dropping the point and adding one to the exponent gives "12345" with scale 4. The value must be
// finite, which callers check first.
template <class T>
Decimal ShortestDigits(T value) {
    Decimal d;
    // signbit also sees the sign of -0.0, which a comparison with zero would miss; General prints
    // it as "-0".
    d.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0)
        return d;
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // to_chars writes a '+' before a positive exponent, but from_chars does not accept one.
    if (!exp.empty() && exp[0] == '+')
        exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    d.scale = exponent + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

Decimal IntegerDigits(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0)
        return d;
    d.digits = std::to_string(magnitude);
    // The scale is taken from the full digit count, before the trailing zeros go.
    d.scale = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds to `decimals` digits after the point, half away from zero.
void RoundToDecimals(Decimal& d, int decimals) {
    // `keep` is how many digits survive. 2.675 to 2 decimals has scale 1 and keeps 3 of "2675";
    // the next digit is '5', so the result is 2.68. Rounding works on these decimal digits and not
    // on the binary value, which lies slightly below 2.675.
    int keep = d.scale + decimals;
    if (keep >= static_cast<int>(d.digits.size()))
        return;
    // The first dropped place lies before the first digit and holds a zero, so nothing can round
    // up. At keep 0 it still can: 0.5 to 0 decimals becomes 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // Every kept digit was a 9, so the carry adds a new leading digit: 9.99 to 1 decimal turns
        // "99" into "100" with scale 2, trimmed to "1", which is 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

bool IsZero(const Decimal& d) {
    return d.digits.empty();
}

// Integer part digits ("0" for none) and exactly `decimals` fraction digits.
std::string IntegerPart(const Decimal& d) {
    if (d.scale <= 0 || d.digits.empty())
        return "0";
    std::string s;
    for (int i = 0; i < d.scale; ++i) {
        s += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    }
    return s;
}

std::string FractionPart(const Decimal& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) {
        // A negative scale makes the first indexes negative, and they read as zeros: 0.05 has
        // scale -1, so its places are index -1 ('0') and index 0 ('5').
        int index = d.scale + i;
        bool inside = index >= 0 && index < static_cast<int>(d.digits.size());
        s += inside ? d.digits[static_cast<std::size_t>(index)] : '0';
    }
    return s;
}

std::string Grouped(const std::string& integer) {
    const std::string& separator = Culture().groupSeparator;
    std::string out;
    int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes in front of a digit when the count of digits still to come is a
        // multiple of three: 1234567 gets one before the 2 and one before the 5.
        if (i > 0 && (n - i) % kGroupSize == 0)
            out += separator;
        out += integer[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string Fixed(Decimal d, int decimals, bool groups) {
    RoundToDecimals(d, decimals);
    // The sign is chosen after rounding, so -0.001 with 2 decimals prints "0.00" without a minus.
    std::string out = (d.negative && !IsZero(d)) ? "-" : "";
    std::string integer = IntegerPart(d);
    out += groups ? Grouped(integer) : integer;
    if (decimals > 0) {
        out += Culture().decimalSeparator;
        out += FractionPart(d, decimals);
    }
    return out;
}

std::string ExponentText(int exponent) {
    std::string out = exponent < 0 ? "E-" : "E+";
    std::string digits = std::to_string(std::abs(exponent));
    // The exponent has at least two digits: 5 becomes "E+05" and -12 becomes "E-12".
    if (digits.size() < 2)
        digits.insert(digits.begin(), '0');
    return out + digits;
}

// The general form: plain digits, or d.dddE+XX when the point sits too far away.
std::string General(const Decimal& d, int generalDigits) {
    if (IsZero(d))
        return d.negative ? "-0" : "0";
    std::string out = d.negative ? "-" : "";
    // A number whose own digits reach the point stays plain even beyond the limit: the float
    // 16777216 has 8 digits and scale 8 and prints in full, while the float 1e7 has a single digit
    // and prints as 1E+07.
    int maxDigits = std::max(static_cast<int>(d.digits.size()), generalDigits);
    // At the small end, 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and prints as
    // 1E-05.
    if (d.scale > maxDigits || d.scale < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += Culture().decimalSeparator;
            out += d.digits.substr(1);
        }
        return out + ExponentText(d.scale - 1);
    }
    out += IntegerPart(d);
    int fraction = static_cast<int>(d.digits.size()) - d.scale;
    if (fraction > 0) {
        out += Culture().decimalSeparator;
        out += FractionPart(d, fraction);
    }
    return out;
}

std::string NonFinite(double value) {
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

// Custom formats: '0' a digit always shown, '#' a digit when significant, '.' the
// decimal point, ',' between digit places turns grouping on, '%' multiplies by 100,
// '\x' and quoted text are literal, anything else is copied. A second section after
// ';' formats negative numbers (without their sign).
std::string Custom(Decimal d, std::string_view format) {
    std::size_t semicolon = std::string_view::npos;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '\\') {
            ++i;
        } else if (format[i] == ';') {
            semicolon = i;
            break;
        }
    }
    bool negativeSection = false;
    if (semicolon != std::string_view::npos) {
        // With "0.0;(0.0)", -1.5 gives "(1.5)": the section supplies its own marking, so no minus
        // is added later. If nothing follows the ';', negative numbers use the first section and
        // keep their sign.
        if (d.negative && semicolon + 1 < format.size()) {
            format = format.substr(semicolon + 1);
            negativeSection = true;
        } else {
            format = format.substr(0, semicolon);
        }
    }

    // First pass: literal-aware split into integer and fraction patterns.
    struct Token {
        char kind;  // '0', '#', 'L' literal
        std::string text;
    };
    std::vector<Token> integerTokens;
    std::vector<Token> fractionTokens;
    bool inFraction = false;
    bool grouping = false;
    bool percent = false;
    int integerPlaces = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // The two patterns are kept apart because they fill in opposite directions: integer places
        // from the right, fraction places from the left.
        auto& tokens = inFraction ? fractionTokens : integerTokens;
        if (c == '\\' && i + 1 < format.size()) {
            tokens.push_back({'L', std::string(1, format[++i])});
        } else if (c == '\'' || c == '"') {
            std::size_t end = format.find(c, i + 1);
            // A quote that is not closed makes the rest of the format literal, and setting i to
            // the end stops the loop.
            if (end == std::string_view::npos)
                end = format.size();
            tokens.push_back({'L', std::string(format.substr(i + 1, end - i - 1))});
            i = end;
        } else if (c == '0' || c == '#') {
            tokens.push_back({c, {}});
            if (!inFraction)
                ++integerPlaces;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else if (c == ',' && !inFraction) {
            // A comma before the first digit place is dropped. Once in the fraction, a comma or
            // another point is copied as a literal.
            if (integerPlaces > 0)
                grouping = true;
        } else if (c == '%') {
            percent = true;
            tokens.push_back({'L', "%"});
        } else {
            tokens.push_back({'L', std::string(1, c)});
        }
    }
    // Adding 2 to the scale multiplies by 100 without arithmetic on the value. It has to come
    // before rounding: 0.256 with "0%" becomes 25.6 and then "26%".
    if (percent && !IsZero(d))
        d.scale += 2;

    int maxFraction = 0;
    int minFraction = 0;
    for (const Token& t : fractionTokens) {
        if (t.kind == 'L')
            continue;
        ++maxFraction;
        // The last '0' sets the minimum, and any '#' in front of it counts too: ".0#0#" allows 4
        // digits and always shows 3.
        if (t.kind == '0')
            minFraction = maxFraction;
    }
    int minInteger = 0;
    {
        bool seenZero = false;
        for (const Token& t : integerTokens) {
            if (t.kind == '0')
                seenZero = true;
            // From the first '0' on, every place is mandatory, a later '#' included: "#0#" needs
            // two digits.
            if (seenZero && t.kind != 'L')
                ++minInteger;
        }
    }

    RoundToDecimals(d, maxFraction);
    std::string integer = IntegerPart(d);
    // A lone zero is not significant, so "#.##" shows 0.5 as ".5"; with "0.##" the loop below puts
    // the zero back.
    if (integer == "0")
        integer.clear();
    while (static_cast<int>(integer.size()) < minInteger)
        integer.insert(integer.begin(), '0');
    std::string fraction = FractionPart(d, maxFraction);
    // Zeros go only down to the mandatory places: 1.5 with "0.0##" starts as "500" and ends as
    // "5".
    while (static_cast<int>(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();

    std::string out;
    // The minus goes before the literals of the pattern, so -5 with "$0" gives "-$5".
    if (d.negative && !negativeSection && !IsZero(d))
        out += '-';

    // Integer digits fill the places right to left; extra digits go to the first place.
    std::string integerText;
    if (grouping)
        integer = Grouped(integer);
    {
        std::vector<std::string> pieces(integerTokens.size());
        // `remaining` counts the digits not yet placed. 1234 with "0-00" puts "4" and "3" in the
        // last two places, and the first place takes the leftover "12", giving "12-34".
        int remaining = static_cast<int>(integer.size());
        int firstPlace = -1;
        for (std::size_t i = 0; i < integerTokens.size(); ++i) {
            if (integerTokens[i].kind != 'L') {
                firstPlace = static_cast<int>(i);
                break;
            }
        }
        for (int i = static_cast<int>(integerTokens.size()) - 1; i >= 0; --i) {
            const Token& t = integerTokens[static_cast<std::size_t>(i)];
            if (t.kind == 'L') {
                pieces[static_cast<std::size_t>(i)] = t.text;
            } else if (grouping) {
                // Grouped digits are placed as one run at the first place.
                if (i == firstPlace)
                    pieces[static_cast<std::size_t>(i)] = integer;
            } else if (i == firstPlace) {
                pieces[static_cast<std::size_t>(i)] =
                    integer.substr(0, static_cast<std::size_t>(remaining));
                remaining = 0;
            } else if (remaining > 0) {
                pieces[static_cast<std::size_t>(i)] =
                    integer.substr(static_cast<std::size_t>(remaining - 1), 1);
                --remaining;
            }
        }
        for (const std::string& p : pieces)
            integerText += p;
    }
    out += integerText;

    std::string fractionText;
    bool anyFractionDigit = false;
    {
        // `next` walks the trimmed fraction digits; a place beyond them adds nothing, while
        // literals are still copied.
        std::size_t next = 0;
        for (const Token& t : fractionTokens) {
            if (t.kind == 'L') {
                fractionText += t.text;
            } else if (next < fraction.size()) {
                fractionText += fraction[next++];
                anyFractionDigit = true;
            }
        }
    }
    // The separator appears only if a digit follows it: 3 with "0.# m" gives "3 m", without a
    // dangling point.
    if (anyFractionDigit)
        out += Culture().decimalSeparator;
    out += fractionText;
    return out;
}

int PrecisionOf(std::string_view format, int fallback) {
    if (format.size() <= 1)
        return fallback;
    int value = 0;
    // Even when the number is too large for an int, from_chars moves past all its digits. That
    // tells "D99999999999", which is capped, from a tail that is not a number, which gives -1.
    auto r = std::from_chars(format.data() + 1, format.data() + format.size(), value);
    if (r.ec == std::errc::result_out_of_range && r.ptr == format.data() + format.size())
        return kMaxPrecision;
    if (r.ec != std::errc() || r.ptr != format.data() + format.size())
        return -1;
    return std::min(value, kMaxPrecision);
}

// A standard format is empty, or one known letter followed by digits only. "F2" and "n0" qualify;
// "0.00" and "N2 m" go to Custom.
bool IsStandard(std::string_view format) {
    if (format.empty())
        return true;
    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital, so both cases are
    // accepted.
    char c = static_cast<char>(format[0] & ~0x20);
    if (c != 'N' && c != 'F' && c != 'D' && c != 'G' && c != 'P' && c != 'X')
        return false;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9')
            return false;
    }
    return true;
}

std::string FormatDecimal(const Decimal& d, std::string_view format, int generalDigits,
                          bool integral, std::uint64_t magnitude) {
    if (!IsStandard(format))
        return Custom(d, format);
    if (format.empty())
        return General(d, generalDigits);
    char c = static_cast<char>(format[0] & ~0x20);
    switch (c) {
        case 'N':
            return Fixed(d, PrecisionOf(format, kDefaultDecimals), true);
        case 'F':
            return Fixed(d, PrecisionOf(format, kDefaultDecimals), false);
        case 'P': {
            Decimal p = d;
            // As in Custom, moving the scale by 2 multiplies by 100: 0.256 with "P1" gives "25.6
            // %".
            if (!IsZero(p))
                p.scale += 2;
            return Fixed(p, PrecisionOf(format, kDefaultDecimals), true) + " %";
        }
        case 'D': {
            Decimal r = d;
            // A value with a fraction is accepted and rounded to a whole number first, so 2.5
            // gives 3. The width counts digits and not the sign: -7 with "D4" is "-0007".
            RoundToDecimals(r, 0);
            std::string digits = IntegerPart(r);
            int width = PrecisionOf(format, 0);
            while (static_cast<int>(digits.size()) < width)
                digits.insert(digits.begin(), '0');
            return (r.negative && !IsZero(r) ? "-" : "") + digits;
        }
        case 'X': {
            // Only integers come with a usable `magnitude`; other numbers fall back to the general
            // form.
            if (!integral)
                return General(d, generalDigits);
            // Hex shows the 64 bits as passed in, not the decimal digits. A negative integer
            // arrives in two's complement, so -1 with "X" is sixteen F's.
            char buffer[32];
            auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, 16);
            std::string digits(buffer, r.ptr);
            // to_chars writes lower-case hex, so 'x' keeps the digits as they are and 'X' raises
            // them.
            if (format[0] == 'X') {
                for (char& ch : digits)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            }
            int width = PrecisionOf(format, 0);
            while (static_cast<int>(digits.size()) < width)
                digits.insert(digits.begin(), '0');
            return digits;
        }
        // Only 'G' gets here, and its number counts significant digits, so the decimals to keep
        // are that number minus the scale. 1234.5 with "G3" rounds at -1 decimals to "123" with
        // scale 4, which prints as 1.23E+03.
        default: {
            int precision = PrecisionOf(format, 0);
            if (precision <= 0)
                return General(d, generalDigits);
            Decimal r = d;
            RoundToDecimals(r, precision - r.scale);
            return General(r, precision);
        }
    }
}

std::string_view Trim(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Removes group separators from the integer part; false when they sit oddly.
bool StripGroups(std::string_view text, std::string& out) {
    out.clear();
    bool inInteger = true;
    for (char c : text) {
        if (c == '.' || c == 'e' || c == 'E')
            inInteger = false;
        if (c == ',') {
            // A comma is accepted only after a digit and before any point or exponent. Group sizes
            // are not checked: "12,34" reads as 1234, while ".5,0" fails.
            if (!inInteger || out.empty() || out.back() < '0' || out.back() > '9')
                return false;
            continue;
        }
        out += c;
    }
    return true;
}

// Input is read with '.' as the point and ',' as the group separator, whatever culture is set for
// output. `out` is written only on success.
template <class T>
bool ParseReal(std::string_view text, T& out) {
    text = Trim(text);
    bool negative = false;
    // The sign is taken off here because from_chars refuses a '+'. The check below then rejects a
    // second sign, as in "--5", which from_chars would otherwise read as a negative number.
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return false;
    if (text == "Infinity" || text == "\u221E") {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    if (text == "NaN") {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    std::string clean;
    if (!StripGroups(text, clean))
        return false;
    // from_chars also accepts words such as "inf" and "nan"; this filter leaves the exact
    // spellings above as the only ones.
    for (char c : clean) {
        bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!ok)
            return false;
    }
    T value{};
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value,
                             std::chars_format::general);
    // The whole text has to be consumed: "1.2.3" stops at its second point and fails.
    if (r.ptr != clean.data() + clean.size())
        return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as the game's platform does.
        bool tiny = clean.find("e-") != std::string::npos || clean.find("E-") != std::string::npos;
        value = tiny ? T(0) : std::numeric_limits<T>::infinity();
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

// Replaces the one culture that all formatting reads; nothing locks it, so set it while no other
// thread is formatting.
void SetNumberCulture(const NumberCulture& culture) {
    Culture() = culture;
}
// The reference is to the shared culture itself, so a later SetNumberCulture changes what it
// shows.
const NumberCulture& CurrentNumberCulture() {
    return Culture();
}

FormatArg::FormatArg(const FormatArg& other)
    : _kind(other._kind),
      _int(other._int),
      _uint(other._uint),
      _double(other._double),
      _text(other._text),
      _char(other._char) {
    // The text of a character argument can be a view of the object's own `_char`. Copied as it is,
    // the view would still point into the other object and dangle once that is gone, so it is
    // aimed at this one's character.
    if (_kind == Kind::Text && other._text.data() == &other._char)
        _text = std::string_view(&_char, 1);
}

std::string FormatArg::Text(std::string_view format) const {
    switch (_kind) {
        case Kind::Bool:
            return _int ? "True" : "False";
        case Kind::Text:
            return std::string(_text);
        case Kind::Int:
            return FormatNumber(_int, format);
        case Kind::UInt: {
            Decimal d = IntegerDigits(_uint, false);
            return FormatDecimal(d, format, kDoubleGeneralDigits, true, _uint);
        }
        case Kind::Float: {
            if (!std::isfinite(_double))
                return NonFinite(_double);
            // The value is held as a double; narrowing it again gives the float's short digits, so
            // 0.1f prints as 0.1 and not 0.10000000149011612.
            return FormatDecimal(ShortestDigits(static_cast<float>(_double)), format,
                                 kFloatGeneralDigits, false, 0);
        }
        case Kind::Double:
            return FormatNumber(_double, format);
    }
    return {};
}

std::string FormatNumber(double value, std::string_view format) {
    // NaN and the infinities have no decimal digits, so they ignore the format and must not reach
    // ShortestDigits.
    if (!std::isfinite(value))
        return NonFinite(value);
    return FormatDecimal(ShortestDigits(value), format, kDoubleGeneralDigits, false, 0);
}

std::string FormatNumber(std::int64_t value, std::string_view format) {
    bool negative = value < 0;
    // The negation is done in unsigned arithmetic because the smallest int64 has no positive
    // counterpart; it correctly gives 9223372036854775808.
    std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    Decimal d = IntegerDigits(magnitude, negative);
    // Integers print every digit in their general form.
    return FormatDecimal(d, format, std::numeric_limits<int>::max(), true,
                         static_cast<std::uint64_t>(value));
}

// Goes through FormatArg, which remembers that the value was a float; FormatNumber would widen it
// and print a double's digits.
std::string ToText(float value) {
    return FormatArg(value).Text();
}
std::string ToText(double value) {
    return FormatNumber(value, {});
}
std::string ToText(bool value) {
    return value ? "True" : "False";
}
std::string ToText(std::int64_t value) {
    return std::to_string(value);
}

// Expands items of the form {index,alignment:format}, the last two parts optional. A malformed
// item is logged and copied as written instead of failing, so a bad translation still yields
// readable text.
std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        // "}}" gives one brace, and so does a single '}' outside an item.
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}')
                ++i;
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // An item ends at the first '}', so its format cannot contain one.
        std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            Log::Error("Format: unclosed '{' in \"" + std::string(format) + "\"");
            out += format.substr(i);
            break;
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view spec;
        // The format is split off before the alignment is looked for, so the comma in "{0:#,0}"
        // stays part of the format.
        if (std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (std::size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view a = Trim(item.substr(comma + 1));
            item = item.substr(0, comma);
            if (!a.empty() && a[0] == '+')
                a.remove_prefix(1);
            // If the alignment is not a number, it stays 0 and no padding is added.
            std::from_chars(a.data(), a.data() + a.size(), alignment);
            alignment = std::clamp(alignment, -kMaxAlignment, kMaxAlignment);
        }
        item = Trim(item);
        int index = -1;
        auto r = std::from_chars(item.data(), item.data() + item.size(), index);
        // The index must fill the item completely and name an existing argument; "{name}", or
        // "{2}" with two arguments, is copied unchanged.
        if (r.ec != std::errc() || r.ptr != item.data() + item.size() || index < 0 ||
            index >= static_cast<int>(args.size())) {
            Log::Error("Format: no argument for \"{" +
                       std::string(format.substr(i + 1, close - i - 1)) + "}\" in \"" +
                       std::string(format) + "\"");
            out += format.substr(i, close - i + 1);
            i = close + 1;
            continue;
        }
        std::string text = (args.begin() + index)->Text(spec);
        int width = std::abs(alignment);
        // A positive alignment pads on the left and a negative one on the right: 42 takes two
        // leading spaces with "{0,4}" and two trailing ones with "{0,-4}". Width is counted in
        // bytes, and longer text is never cut.
        int pad = width - static_cast<int>(text.size());
        if (pad > 0 && alignment > 0)
            out.append(static_cast<std::size_t>(pad), ' ');
        out += text;
        if (pad > 0 && alignment < 0)
            out.append(static_cast<std::size_t>(pad), ' ');
        i = close + 1;
    }
    return out;
}

bool TryParseFloat(std::string_view text, float& out) {
    return ParseReal(text, out);
}
bool TryParseDouble(std::string_view text, double& out) {
    return ParseReal(text, out);
}

bool TryParseInt64(std::string_view text, std::int64_t& out) {
    text = Trim(text);
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    std::int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything left over is a failure, so "12.5" and "1,000" are refused and `out` keeps its
    // value.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return false;
    out = value;
    return true;
}

bool TryParseInt(std::string_view text, int& out) {
    std::int64_t value = 0;
    if (!TryParseInt64(text, value))
        return false;
    // Parsing in 64 bits first lets 3000000000 be read and then refused here, before the cast
    // could change its value.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace engine
