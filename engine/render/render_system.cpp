// render_system.cpp -- per-camera drawing in sorting order.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

// Hooks Render into the scene's frame at AfterPostUpdate. The lambda captures this, so the object
// must stay at one address for as long as _hook is registered.
RenderSystem::RenderSystem(Scene& scene) : _scene(scene) {
    _hook = scene.AddSystem(FramePhase::AfterPostUpdate, system_order::kRender, "render",
                            [this] { Render(); });
}

Vector2 RenderSystem::ScreenSize() const {
    if (_renderer != nullptr)
        return _renderer->ViewportSize();
    return _screenSize;
}

void RenderSystem::AddOverlay(CameraOverlay* overlay) {
    // The list holds an overlay once, so adding it twice does not draw it twice. The pointers are
    // not owned: an overlay has to be removed before it is destroyed.
    if (std::find(_overlays.begin(), _overlays.end(), overlay) == _overlays.end()) {
        _overlays.push_back(overlay);
    }
}

void RenderSystem::RemoveOverlay(CameraOverlay* overlay) {
    std::erase(_overlays, overlay);
}

void RenderSystem::Render() {
    if (_renderer == nullptr)
        return;
    Vector2 screen = ScreenSize();
    std::vector<Camera*> cameras = _scene.FindObjectsOfType<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A sorted copy leaves _overlays in registration order, which is what breaks ties here, and a
    // DrawOverlay call that adds or removes an overlay cannot upset the loops below.
    std::vector<CameraOverlay*> overlays = _overlays;
    std::stable_sort(overlays.begin(), overlays.end(), [](CameraOverlay* a, CameraOverlay* b) {
        return a->OverlayOrder() < b->OverlayOrder();
    });

    std::vector<Renderable*> all = _scene.FindObjectsOfType<Renderable>();
    FrameProfile& profile = _scene.Profile();
    for (Camera* camera : cameras) {
        if (camera->clear == CameraClear::SolidColor) {
            // Alpha is forced to 1 so that FillRect sees an opaque fill, which it can fold into
            // the frame's pending clear.
            _renderer->FillRect({0, 0, screen.x, screen.y},
                                camera->backgroundColor.WithAlpha(1.0f));
        }
        Vector3 cp = camera->GetTransform().Position();
        DrawContext context{*_renderer, *camera, screen, camera->PixelsPerUnit(), {cp.x, cp.y}};
        _drawList.clear();
        for (Renderable* r : all) {
            if (!r->visible)
                continue;
            // A layer is a bit number: layer 3 tests bit value 8. It must stay within 0 to 31, as
            // a larger shift of a 32-bit value is undefined.
            if ((camera->cullingMask & (1u << r->GetObject().Layer())) == 0)
                continue;
            _drawList.push_back(r);
        }
        // Farther (greater z) first within a sorting order; stable keeps creation order.
        std::stable_sort(_drawList.begin(), _drawList.end(), [](Renderable* a, Renderable* b) {
            if (a->sortingOrder != b->sortingOrder)
                return a->sortingOrder < b->sortingOrder;
            return a->GetTransform().Position().z > b->GetTransform().Position().z;
        });
        {
            ProfileScope timed(profile, "render/world");
            for (Renderable* r : _drawList)
                r->Draw(context);
        }
        ProfileScope timed(profile, "render/canvases");
        for (CameraOverlay* o : overlays) {
            if (o->OverlayCamera() == camera)
                o->DrawOverlay(*_renderer, screen);
        }
    }
    ProfileScope timed(profile, "render/canvases");
    // Overlays without a camera are drawn once, after the camera loop, and so even when the scene
    // has no camera.
    for (CameraOverlay* o : overlays) {
        if (o->OverlayCamera() == nullptr)
            o->DrawOverlay(*_renderer, screen);
    }
}

}  // namespace engine
