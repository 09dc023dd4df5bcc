// camera.cpp -- orthographic projection.
#include "engine/render/camera.h"

#include "engine/render/render_system.h"
#include "engine/scene/scene.h"

namespace engine {

// Converts between world units and screen pixels using one scale for both axes, the screen height
// divided by the visible world height, with the camera's position at the screen's centre. Nothing
// is cached: each conversion reads the screen size and transform again, so results follow a resize
// or a moved camera.
Vector2 Camera::ScreenSize() const {
    return RenderSystem::Of(GetScene()).ScreenSize();
}

float Camera::PixelsPerUnit() const {
    // Raises a zero or negative size so the division below stays finite.
    float size = orthographicSize > kEpsilon ? orthographicSize : kEpsilon;
    return ScreenSize().y / (2.0f * size);
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 screen = ScreenSize();
    Vector3 c = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {(world.x - c.x) * ppu + screen.x * 0.5f, (world.y - c.y) * ppu + screen.y * 0.5f};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen, float distance) const {
    Vector2 size = ScreenSize();
    Vector3 c = GetTransform().Position();
    float ppu = PixelsPerUnit();
    // A screen of no height gives a zero scale, which cannot be divided by.
    if (ppu <= 0.0f)
        return c;
    return {c.x + (screen.x - size.x * 0.5f) / ppu, c.y + (screen.y - size.y * 0.5f) / ppu,
            c.z + distance};
}

Rect Camera::WorldBounds() const {
    Vector2 size = ScreenSize();
    float ppu = PixelsPerUnit();
    Vector3 c = GetTransform().Position();
    float w = ppu > 0 ? size.x / ppu : 0.0f;
    float h = orthographicSize * 2.0f;
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Camera* Camera::Main(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        if (c->isMain)
            return c;
        // Strictly less, so among equal depths the first one found wins.
        if (best == nullptr || c->depth < best->depth)
            best = c;
    }
    return best;
}

}  // namespace engine
