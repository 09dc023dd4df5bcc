// canvas.h -- the root of a UI tree: maps canvas units to the screen (with a
// CanvasScaler, reference pixels of the 1440 x 2960 design scaled to fit), draws its
// tree through a camera, and is what the event system hit-tests.
#pragma once

#include <functional>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/handle.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

// What a group of UI elements (a canvas group chain and masks) imposes on an element.
struct UiNodeState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;  // screen points, when clipped
};

class Canvas final : public Component, public CameraOverlay {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceCamera;
    Handle<Camera> worldCamera;
    // Kept for designer data; a screen-space canvas draws over its camera's world at any
    // plane distance.
    float planeDistance = 1.0f;
    int sortingOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Canvas units to screen pixels.
    float ScaleFactor() const;
    Vector2 CanvasSize() const;
    Affine2D RootToScreen() const;
    Vector2 ScreenSize() const;
    // A canvas under another canvas draws as part of it.
    bool IsRootCanvas() const;

    // Visits the active tree in drawing order with the state groups and masks give.
    // `enter` runs before an object's children, `leave` after them (either may be empty).
    void Walk(const std::function<void(SceneObject&, const UiNodeState&)>& enter,
              const std::function<void(SceneObject&, const UiNodeState&)>& leave) const;

    // CameraOverlay
    const Camera* OverlayCamera() const override;
    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(Renderer& renderer, Vector2 screenSize) override;

private:
    bool _registered = false;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Component {
public:
    CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1440.0f, 2960.0f};
    // 0 matches the width, 1 the height, between blends them (logarithmically).
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize

    float ScaleFor(Vector2 screen) const;
};

}  // namespace engine::ui
