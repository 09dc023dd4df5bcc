// composite_list.h -- stacked-sprite previews ("a tinted piece with its face and shield").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace art_preview {

// One sprite drawn into a composite, placed relative to the composite's centre.
struct CompositeLayer {
    std::string asset;             // file stem under the art folder
    float offsetX = 0.0f;          // reference pixels, right of the centre
    float offsetY = 0.0f;          // reference pixels, below the centre
    float scale = 1.0f;            // on top of the sprite's own reference size
    std::optional<uint32_t> tint;  // 0xRRGGBB colour multiplied into the sprite
};

struct Composite {
    std::string name;
    float width = 0.0f;  // canvas in reference pixels; layers outside are clipped
    float height = 0.0f;
    std::vector<CompositeLayer> layers;
};

// Parses lines of the form
//   name WxH: asset[#RRGGBB][@dx,dy][*scale] asset ...
// Blank lines and lines starting with '#' are skipped. Malformed lines are reported in
// `errors` and left out, so one typo does not lose the whole sheet.
std::vector<Composite> ParseComposites(const std::string& text, std::vector<std::string>& errors);

}  // namespace art_preview
