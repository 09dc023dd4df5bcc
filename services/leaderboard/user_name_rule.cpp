// user_name_rule.cpp -- the name pattern checked by hand over decoded UTF-8, so that "word
// characters" mean letters and digits of every script without a regex engine that lacks
// look-behind.
#include "services/leaderboard/user_name_rule.h"

#include <locale.h>
#include <clocale>
#include <cstdint>
#include <cwctype>
#include <optional>
#include <vector>

namespace Ombrel::Model::Leaderboard {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(extra) > text.size() - i - 1) {
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Unicode classes come from the C.UTF-8 locale object, never from the process locale.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

bool IsWordCharacter(char32_t c) {
    if (c < 0x80) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_';
    }
    const locale_t locale = UnicodeLocale();
    if (locale == static_cast<locale_t>(0)) {
        return false;  // without Unicode tables only ASCII names pass
    }
    return iswalnum_l(static_cast<wint_t>(c), locale) != 0;
}

}  // namespace

bool IsValidUserName(std::string_view name) {
    const auto decoded = Decode(name);
    if (!decoded) {
        return false;
    }
    const std::vector<char32_t>& c = *decoded;
    if (c.size() < kUserNameMinLength || c.size() > kUserNameMaxLength) {
        return false;
    }
    if (!IsAsciiLetter(c.front())) {
        return false;
    }
    for (std::size_t i = 1; i + 1 < c.size(); ++i) {
        if (!IsWordCharacter(c[i]) && c[i] != '-' && c[i] != '.') {
            return false;
        }
    }
    const char32_t last = c.back();
    if (IsAsciiLetter(last) || IsAsciiDigit(last)) {
        return true;
    }
    const char32_t beforeLast = c[c.size() - 2];
    return last == '_' && beforeLast != '-' && beforeLast != '.';
}

bool IsOffensive(std::string_view /*name*/) {
    return false;
}

}  // namespace Ombrel::Model::Leaderboard
