// profile_readout.cpp -- the read-out's text and its box.
#include "engine/render/profile_readout.h"

#include <cstdio>

namespace engine {

namespace {
// Draws a dark band across the top of the screen with the scene's profile summary and the
// renderer's counts. The text is rebuilt once in this many calls and reused between them, while
// the band is drawn on each call.
constexpr int kRefreshFrames = 30;
}

void ProfileReadout::DrawOverlay(Renderer& renderer, Vector2 screenSize) {
    // Starting from 2, the first call shows empty text and the second builds it.
    if (--_framesToRefresh <= 0) {
        _framesToRefresh = kRefreshFrames;
        const RenderStats& s = renderer.Stats();
        char counts[128];
        std::snprintf(counts, sizeof counts,
                      "\ndraws %d, texture switches %d, triangles %d, culled %d", s.drawCalls,
                      s.textureSwitches, s.triangles, s.culled);
        _text = _scene.Profile().Summary(5) + counts;
    }
    TextStyle style;
    style.pixelSize = std::max(12, static_cast<int>(screenSize.x / 48.0f));
    style.richText = false;
    Rect box{8.0f, 8.0f, screenSize.x - 16.0f, static_cast<float>(style.pixelSize) * 3.0f};
    renderer.FillRect({0.0f, 0.0f, screenSize.x, box.YMax() + 8.0f}, Color(0, 0, 0, 0.6f));
    renderer.DrawText(_text, style, box);
}

}  // namespace engine
