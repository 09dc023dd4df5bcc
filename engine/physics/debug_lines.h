// debug_lines.h -- coloured line segments for development drawing. Physics and game
// code add lines; presentation draws and clears them each frame. No rendering here.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine::physics {

struct DebugLine {
    Vector2 start;
    Vector2 end;
    Color color;
};

class DebugLines {
public:
    void AddLine(Vector2 start, Vector2 end, Color color) { _lines.push_back({start, end, color}); }
    // Outline approximated by `segments` chords.
    void AddCircle(Vector2 center, float radius, Color color, int segments = 16);
    // Closed outline through `points`.
    void AddPolygon(std::span<const Vector2> points, Color color);

    std::span<const DebugLine> Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    std::vector<DebugLine> _lines;
};

}  // namespace engine::physics
