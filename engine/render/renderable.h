// renderable.h -- base of the world renderers (sprites, lines, shapes). The render
// system draws them per camera by sorting order, then depth (farther z first), then
// creation order.
#pragma once

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;
class Renderer;

// What a renderer draws with: the target and the camera's mapping.
struct DrawContext {
    Renderer& renderer;
    const Camera& camera;
    Vector2 screenSize;
    float pixelsPerUnit;
    Vector2 cameraPosition;

    // World point to renderer pixels (top-left origin, y down).
    Vector2 ToPixels(Vector3 world) const {
        return {(world.x - cameraPosition.x) * pixelsPerUnit + screenSize.x * 0.5f,
                screenSize.y * 0.5f - (world.y - cameraPosition.y) * pixelsPerUnit};
    }
};

class Renderable : public Component {
public:
    int sortingOrder = 0;
    bool visible = true;   // hidden renderers stay enabled (components run) but draw nothing
    MaterialPtr material;  // optional shared tint and blend

    virtual void Draw(const DrawContext& context) = 0;

    Color MaterialColor() const { return material ? material->color : Color::White(); }
    BlendMode Blend() const { return material ? material->blend : BlendMode::Alpha; }
};

}  // namespace engine
