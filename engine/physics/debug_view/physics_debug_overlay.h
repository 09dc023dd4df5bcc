// physics_debug_overlay.h -- development drawing of the physics world through the
// main camera: collider outlines, the casts made since the last frame, and any
// lines game code adds for the frame (debug crosses and boxes). Off until enabled;
// while off, casts are not remembered and nothing is drawn.
//
//   auto& overlay = engine::physics::PhysicsDebugOverlay::Of(scene);
//   overlay.SetEnabled(developmentBuild);
//   overlay.Lines().AddLine(a, b, Color::Red());   // drawn once, this frame
#pragma once

#include "engine/physics/debug_lines.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"

namespace engine::physics {

class PhysicsDebugOverlay final : public SceneExtension, public CameraOverlay {
public:
    explicit PhysicsDebugOverlay(Scene& scene);
    ~PhysicsDebugOverlay() override;
    static PhysicsDebugOverlay& Of(Scene& scene) {
        return scene.GetExtension<PhysicsDebugOverlay>();
    }

    void SetEnabled(bool enabled);
    bool IsEnabled() const { return _enabled; }
    // Lines of this frame in world units; cleared after each drawing.
    DebugLines& Lines() { return _extra; }
    // Line width in pixels.
    void SetLineWidth(float pixels) { _width = pixels; }

    const Camera* OverlayCamera() const override;
    int OverlayOrder() const override;
    void DrawOverlay(Renderer& renderer, Vector2 screenSize) override;

private:
    Scene& _scene;
    bool _enabled = false;
    float _width = 2.0f;
    DebugLines _extra;
    DebugLines _frame;  // reused each drawing
};

}  // namespace engine::physics
