// quit_request.h -- the game's own way out (a "quit?" answered yes): asked of the scene,
// honoured by the platform host at the end of the frame, as when the window is closed.
//
//   engine::QuitRequest::Of(scene).Request();
#pragma once

#include "engine/scene/scene.h"

namespace engine {

class QuitRequest final : public SceneExtension {
public:
    explicit QuitRequest(Scene&) {}
    static QuitRequest& Of(Scene& scene) { return scene.GetExtension<QuitRequest>(); }

    void Request() { _requested = true; }
    bool Requested() const { return _requested; }

private:
    bool _requested = false;
};

}  // namespace engine
