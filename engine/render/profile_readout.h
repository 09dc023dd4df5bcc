// profile_readout.h -- a development read-out over everything drawn: the last frame's
// costliest systems and the renderer's counts. Its text changes twice a second so the
// read-out itself does not rebuild a text texture every frame.
#pragma once

#include <string>

#include "engine/render/render_system.h"

namespace engine {

class ProfileReadout final : public CameraOverlay {
public:
    explicit ProfileReadout(const Scene& scene) : _scene(scene) {}

    const Camera* OverlayCamera() const override { return nullptr; }
    int OverlayOrder() const override { return 1 << 30; }
    void DrawOverlay(Renderer& renderer, Vector2 screenSize) override;
    const std::string& Text() const { return _text; }

private:
    const Scene& _scene;
    std::string _text;
    int _framesToRefresh = 2;  // the first frame has no profile yet
};

}  // namespace engine
