// text_layout.h -- lays a (rich) text out in lines of coloured pieces for one font,
// breaking at spaces when a line would pass the wrap width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text_style.h"

namespace engine {

struct TextPiece {
    std::string text;
    Color color;
    float x = 0.0f;  // from the line's left edge, pixels
    float width = 0.0f;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // all lines
    float lineHeight = 0.0f;
    bool Empty() const { return lines.empty() || width <= 0.0f; }
};

// `wrapWidth` <= 0 (or style.wrap false) never wraps. An unavailable font gives an
// empty layout.
TextLayout LayoutText(std::string_view text, const TextStyle& style, float wrapWidth,
                      FontLibrary& fonts);

}  // namespace engine
