// render_system.h -- the scene's rendering: after the frame's last updates it draws
// every camera in depth order, each with its world renderers and then the overlays
// (UI canvases) that render through it. Set the target once:
//
//   RenderSystem::Of(scene).SetRenderer(&display->GetRenderer());
//
// With no renderer set nothing is drawn (pure logic tests).
#pragma once

#include <vector>

#include "engine/render/renderable.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine {

class ImageCache;

// Something drawn on top of a camera's world (a canvas). Registered while enabled.
class CameraOverlay {
public:
    virtual ~CameraOverlay() = default;
    // The camera it draws through; null draws over every camera's output last.
    virtual const Camera* OverlayCamera() const = 0;
    virtual int OverlayOrder() const = 0;
    virtual void DrawOverlay(Renderer& renderer, Vector2 screenSize) = 0;
};

class RenderSystem final : public SceneExtension {
public:
    explicit RenderSystem(Scene& scene);
    static RenderSystem& Of(Scene& scene) { return scene.GetExtension<RenderSystem>(); }

    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* GetRenderer() const { return _renderer; }
    // The game area's size in pixels: the renderer's viewport, or a size set by tests
    // that have no renderer.
    Vector2 ScreenSize() const;
    void SetScreenSize(Vector2 size) { _screenSize = size; }
    // The image cache views take their sprites from (the platform host sets it); null
    // in tests that set none.
    void SetImages(ImageCache* images) { _images = images; }
    ImageCache* Images() const { return _images; }

    void AddOverlay(CameraOverlay* overlay);
    void RemoveOverlay(CameraOverlay* overlay);
    const std::vector<CameraOverlay*>& Overlays() const { return _overlays; }

    // Draws the scene now (the frame hook calls this).
    void Render();

private:
    Scene& _scene;
    Renderer* _renderer = nullptr;
    ImageCache* _images = nullptr;
    Vector2 _screenSize{};
    std::vector<CameraOverlay*> _overlays;
    std::vector<Renderable*> _drawList;  // reused each frame
    SystemRegistration _hook;
};

}  // namespace engine
