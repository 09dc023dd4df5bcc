// rich_text.h -- splits a text with colour tags ("<color=#85d139ff>won</color>")
// into runs of one colour. Tags nest; an unknown or malformed tag stays as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool tagged = false;  // coloured by a tag rather than the text's own colour
};

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor);

// "#rrggbb" or "#rrggbbaa" (also without '#'); nothing when malformed.
std::optional<Color> ParseHexColor(std::string_view hex);

}  // namespace engine
