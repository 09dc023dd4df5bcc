// debug_lines.cpp -- outline helpers.
#include "engine/physics/debug_lines.h"

#include <cmath>

namespace engine::physics {

// Breaks circles and polygons into separate line segments, each starting where the last one ended.
// A circle needs at least 3 chords, so smaller counts are raised to 3.
void DebugLines::AddCircle(Vector2 center, float radius, Color color, int segments) {
    if (segments < 3)
        segments = 3;
    Vector2 previous = center + Vector2{radius, 0.0f};
    for (int i = 1; i <= segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        Vector2 next = center + Vector2{radius * std::cos(a), radius * std::sin(a)};
        AddLine(previous, next, color);
        previous = next;
    }
}

void DebugLines::AddPolygon(std::span<const Vector2> points, Color color) {
    if (points.size() < 2)
        return;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The modulo closes the outline: with 4 points, the last line joins point 3 to point 0.
        AddLine(points[i], points[(i + 1) % points.size()], color);
    }
}

}  // namespace engine::physics
