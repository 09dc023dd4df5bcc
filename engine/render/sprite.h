// sprite.h -- a region of an image with a pivot and a world scale: what sprite
// renderers and UI images draw. Sprites are shared assets; copies are cheap.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

struct Sprite {
    std::string name;
    ImagePtr image;
    // Pixel region of the image (top-left origin); an empty rect means the whole image.
    Rect region{};
    // Point of the region that sits on the object's position, (0, 0) lower-left, (1, 1)
    // upper-right.
    Vector2 pivot{0.5f, 0.5f};
    // Image pixels per world unit: a 100 px wide sprite at 100 is one unit wide.
    float pixelsPerUnit = 100.0f;

    Rect PixelRegion() const {
        if (region.width > 0 && region.height > 0)
            return region;
        if (!image)
            return {};
        return {0, 0, static_cast<float>(image->Width()), static_cast<float>(image->Height())};
    }
    // Size in world units.
    Vector2 WorldSize() const {
        Rect r = PixelRegion();
        return {r.width / pixelsPerUnit, r.height / pixelsPerUnit};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// A sprite over a whole image; nullptr when the image is.
SpritePtr MakeSprite(ImagePtr image, float pixelsPerUnit = 100.0f, Vector2 pivot = {0.5f, 0.5f},
                     std::string name = {});

}  // namespace engine
