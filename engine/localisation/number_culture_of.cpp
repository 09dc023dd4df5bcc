// number_culture_of.cpp -- by language; English-style marks for anything unknown.
#include "engine/localisation/number_culture_of.h"

#include <array>
#include <string>

namespace engine {

// Chooses digit grouping and decimal marks from the language part of a locale alone, ignoring
// region and encoding: "pt_BR.UTF-8" is cut at '_' to "pt", found in the first table and given "."
// for groups and "," for decimals.
NumberCulture NumberCultureOf(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@')
            break;
        // Lower-cases ASCII letters by hand, so "DE" matches "de" whatever the C locale is.
        language.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    static constexpr std::array<std::string_view, 10> kDotGrouped = {"pt", "de", "es", "it", "nl",
                                                                     "id", "tr", "da", "el", "ro"};
    static constexpr std::array<std::string_view, 8> kSpaceGrouped = {"fr", "ru", "pl", "cs",
                                                                      "sv", "fi", "nb", "uk"};
    for (std::string_view l : kDotGrouped)
        if (language == l)
            return NumberCulture{".", ","};
    // These group with a no-break space, which keeps a number from being split across lines.
    for (std::string_view l : kSpaceGrouped)
        if (language == l)
            return NumberCulture{"\u00A0", ","};
    return NumberCulture{",", "."};
}

}  // namespace engine
