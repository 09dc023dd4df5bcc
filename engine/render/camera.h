// camera.h -- an orthographic camera looking down +z at the 2D world. It sees a
// box `OrthographicSize` world units tall (half of it above its position) and as
// wide as the screen's aspect allows, and converts between world and screen points
// (pixels of the game area, origin lower-left, y up).
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class CameraClear { SolidColor, Nothing };

class Camera final : public Component {
public:
    // Half the visible height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::Black();
    CameraClear clear = CameraClear::SolidColor;
    // Cameras draw in increasing depth; a UI camera sits above the world camera.
    float depth = 0.0f;
    // Layers this camera draws (bit per layer).
    std::uint32_t cullingMask = 0xffffffffu;
    // The camera game code means by "the main camera".
    bool isMain = false;

    Vector2 WorldToScreenPoint(Vector3 world) const;
    // z of the result is the camera's own z plus `depth` (the distance in front of it).
    Vector3 ScreenToWorldPoint(Vector2 screen, float distance = 0.0f) const;
    // Screen pixels per world unit at the current screen size.
    float PixelsPerUnit() const;
    // Visible world rectangle.
    Rect WorldBounds() const;
    Vector2 ScreenSize() const;

    // The main camera of `scene`: the first enabled one marked isMain, else the
    // enabled camera with the lowest depth; null when there is none.
    static Camera* Main(const class Scene& scene);
};

}  // namespace engine
