// physics_debug_overlay.cpp -- world lines to screen pixels through the main camera.
#include "engine/physics/debug_view/physics_debug_overlay.h"

#include <vector>

#include "engine/physics/physics_scene.h"
#include "engine/render/camera.h"
#include "engine/render/geometry.h"
#include "engine/render/renderer.h"

namespace engine::physics {
namespace {

// Above world-space canvases drawn through the same camera.
constexpr int kOverlayOrder = 10000;

}  // namespace

PhysicsDebugOverlay::PhysicsDebugOverlay(Scene& scene) : _scene(scene) {}

PhysicsDebugOverlay::~PhysicsDebugOverlay() {
    // Only an enabled overlay is registered. The render system may be absent by now, so the result
    // is checked; staying registered would leave it a pointer to a destroyed overlay.
    if (_enabled) {
        if (auto* render = _scene.FindExtension<RenderSystem>())
            render->RemoveOverlay(this);
    }
}

void PhysicsDebugOverlay::SetEnabled(bool enabled) {
    // Returning on an unchanged state keeps the overlay from being added twice.
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    PhysicsScene::Of(_scene).SetDebugDrawEnabled(enabled);
    if (enabled) {
        RenderSystem::Of(_scene).AddOverlay(this);
    } else {
        RenderSystem::Of(_scene).RemoveOverlay(this);
        // Drops lines that were queued but not drawn, so they do not appear when the overlay is
        // next enabled.
        _extra.Clear();
    }
}

const Camera* PhysicsDebugOverlay::OverlayCamera() const {
    return Camera::Main(_scene);
}

int PhysicsDebugOverlay::OverlayOrder() const {
    return kOverlayOrder;
}

void PhysicsDebugOverlay::DrawOverlay(Renderer& renderer, Vector2 screenSize) {
    const Camera* camera = Camera::Main(_scene);
    if (!camera)
        return;
    _frame.Clear();
    PhysicsScene::Of(_scene).DrawDebug(_frame);
    auto toPixels = [&](Vector2 world) {
        Vector2 s = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
        // Flips y, since camera points count upward and the mesh downward: at a height of 720, y
        // 700 becomes 20.
        return Vector2{s.x, screenSize.y - s.y};
    };
    // All lines go into one mesh, so the whole overlay takes a single draw call.
    Mesh mesh;
    std::vector<Vector2> points(2);
    for (const DebugLines* lines : {&_frame, &_extra}) {
        for (const DebugLine& line : lines->Lines()) {
            points[0] = toPixels(line.start);
            points[1] = toPixels(line.end);
            PolylineStyle style;
            style.startWidth = style.endWidth = _width;
            style.startColor = style.endColor = line.color;
            geometry::AppendPolyline(mesh, points, style);
        }
    }
    if (!mesh.indices.empty())
        renderer.DrawMesh(mesh);
    // Cleared only after drawing, because game code fills it between drawings; _frame is refilled
    // above each time.
    _extra.Clear();
}

}  // namespace engine::physics
