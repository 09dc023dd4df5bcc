// text_style.h -- how a text is drawn: font, pixel size, colour, alignment, wrapping.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/font_library.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string font = kDefaultFontFamily;
    bool bold = false;
    int pixelSize = 24;
    Color color = Color::White();
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = true;          // break lines at the box width (explicit "\n" always breaks)
    bool richText = true;      // honour <color=#rrggbbaa> tags
    float lineSpacing = 1.0f;  // multiple of the font's line height

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
