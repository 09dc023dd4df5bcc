// profanity_filter.cpp -- normalised substring matching against the designer's word lists.
#include "model/leaderboard/profanity_filter.h"

namespace Ombrel::Util {
namespace {

// The base letter of a two-byte UTF-8 Latin-1 letter (U+00C0..U+00FF), or 0.
char BaseOfLatin1(unsigned code) {
    // One character per code point from U+00C0, 64 in all, so the rows must keep their length. A
    // space marks a code that has no base letter.
    static constexpr const char* kBase =
        "aaaaaaaceeeeiiii"   // C0-CF
        "dnooooo ouuuuyts"   // D0-DF
        "aaaaaaaceeeeiiii"   // E0-EF
        "dnooooo ouuuuyty";  // F0-FF
    if (code < 0xC0 || code > 0xFF)
        return 0;
    const char c = kBase[code - 0xC0];
    return c == ' ' ? 0 : c;
}

char Unleet(char c) {
    switch (c) {
        case '0':
            return 'o';
        case '1':
            return 'i';
        case '3':
            return 'e';
        case '4':
            return 'a';
        case '5':
            return 's';
        case '7':
            return 't';
        case '@':
            return 'a';
        case '$':
            return 's';
        default:
            return c;
    }
}

}  // namespace

// Listed words and checked names both pass through here, so a change to these rules affects both
// sides of the match alike.
std::string ProfanityFilter::Normalise(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char letter = 0;
        if (byte < 0x80) {
            // Look-alikes are replaced before the letter test, which would otherwise drop the
            // digits and symbols.
            char c = Unleet(static_cast<char>(byte));
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c >= 'a' && c <= 'z')
                letter = c;
        } else if ((byte & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // Joins the five payload bits of the lead byte with the six of the next one: C3 A9
            // gives 0xE9, which maps to 'e'.
            const unsigned code =
                ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            letter = BaseOfLatin1(code);
            // Steps over the second byte of the pair. Bytes of longer sequences match neither
            // branch and are dropped one by one.
            ++i;
        }
        // Compares with the last letter kept, not the last character read, so a separator does not
        // break a run: "b0-0k" becomes "bok".
        if (letter != 0 && (out.empty() || out.back() != letter))
            out.push_back(letter);
    }
    return out;
}

ProfanityFilter::ProfanityFilter(const std::vector<std::string>& words) {
    for (const std::string& word : words) {
        std::string normal = Normalise(word);
        // A word with no letters left must not be stored: an empty string is found in every name,
        // and all names would be refused.
        if (!normal.empty())
            _words.push_back(std::move(normal));
    }
}

bool ProfanityFilter::IsOffensive(std::string_view userName) const {
    const std::string normal = Normalise(userName);
    for (const std::string& word : _words) {
        // A match anywhere counts, so a listed word inside a longer harmless one is refused as
        // well.
        if (normal.find(word) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace Ombrel::Util
