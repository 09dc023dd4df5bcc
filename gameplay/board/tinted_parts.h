// tinted_parts.h -- the sprite renderers of an enemy graphic that take the piece's colour.
#pragma once

#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace Ombrel::Gameplay {

class TintedParts final : public engine::Component {
public:
    std::vector<engine::Handle<engine::SpriteRenderer>> Renderers;
};

}  // namespace Ombrel::Gameplay
