// display.cpp -- letterboxing and the conversions shared by both displays.
#include "engine/platform/display.h"

namespace engine {

// Fits a reference-shaped game area into the current output and maps window points into that area.
// Each call asks the virtual size methods again, so a resize takes effect without stored state.
// Touch positions go through the same window conversion as the mouse.
Display::~Display() = default;

Rect LetterboxViewport(Vector2 output, Vector2 reference) {
    if (output.x <= 0 || output.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return {};
    float aspect = reference.x / reference.y;
    float w = output.x;
    float h = w / aspect;
    // Width is tried first, and height takes over if the result is too tall: a 1000x1000 output
    // with a 1440x2960 reference gives h = 2055.6, so h = 1000, w = 486 and x = 257.
    if (h > output.y) {
        h = output.y;
        w = h * aspect;
    }
    // Whole pixels, so the game area never blurs across a half pixel.
    w = std::round(w);
    h = std::round(h);
    return {std::floor((output.x - w) * 0.5f), std::floor((output.y - h) * 0.5f), w, h};
}

Rect Display::GameViewport() const {
    return LetterboxViewport(OutputSize(), _reference);
}

void Display::BeginFrame(Color clear) {
    _renderer->BeginFrame(GameViewport(), clear);
}

Vector2 Display::WindowToScreen(Vector2 p) const {
    Vector2 window = WindowSize();
    Vector2 output = OutputSize();
    float sx = window.x > 0 ? output.x / window.x : 1.0f;
    float sy = window.y > 0 ? output.y / window.y : 1.0f;
    Rect vp = GameViewport();
    float x = p.x * sx - vp.x;
    float y = p.y * sy - vp.y;
    // Flips y: the top edge of the game area maps to vp.height, the bottom edge to 0.
    return {x, vp.height - y};
}

Vector2 Display::NormalizedToScreen(Vector2 n) const {
    Vector2 window = WindowSize();
    return WindowToScreen({n.x * window.x, n.y * window.y});
}

}  // namespace engine
