// material.h -- a shared look for renderers: a colour multiplied into every pixel
// and a blend mode. Bullet bodies use alpha-blended materials, glows additive ones;
// many renderers share one material, so changing the asset changes them all.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

struct Material {
    std::string name;
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
};

using MaterialPtr = std::shared_ptr<const Material>;

inline MaterialPtr MakeMaterial(std::string name, Color color, BlendMode blend = BlendMode::Alpha) {
    return std::make_shared<Material>(Material{std::move(name), color, blend});
}

}  // namespace engine
