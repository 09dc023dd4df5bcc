// shape_renderer.cpp -- discs and rings in the world.
#include "engine/render/shape_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace engine {

// Turns the ring into a mesh in pixels and draws it untextured. The larger of the absolute x and y
// scales sizes both radii, so uneven scaling keeps it round.
void ShapeRenderer::Draw(const DrawContext& context) {
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    float s = std::max(std::fabs(scale.x), std::fabs(scale.y)) * context.pixelsPerUnit;
    Mesh mesh;
    Vector2 center = context.ToPixels(t.Position());
    geometry::AppendRing(mesh, center, innerRadius * s, radius * s, color * MaterialColor());
    context.renderer.DrawMesh(mesh, nullptr, Blend());
}

}  // namespace engine
