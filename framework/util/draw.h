// draw.h -- debug crosses and boxes in world space, for development builds only: the
// lines are collected for the frame and the development overlay draws them; release
// builds compile the calls to nothing.
#pragma once

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"

namespace Ombrel::Util {

struct DebugLine {
    engine::Vector2 from;
    engine::Vector2 to;
    engine::Color color;
};

// This frame's debug lines; emptied when the frame starts.
class DebugLines : public engine::SceneExtension {
public:
    explicit DebugLines(engine::Scene& scene)
        : _clear(scene.AddSystem(engine::FramePhase::FrameStart, 0, "debug lines",
                                 [this] { _lines.clear(); })) {}
    void Add(const DebugLine& line) { _lines.push_back(line); }
    const std::vector<DebugLine>& Lines() const { return _lines; }

private:
    std::vector<DebugLine> _lines;
    engine::SystemRegistration _clear;
};

struct Draw {
#ifdef NDEBUG
    static constexpr bool ENABLED = false;
#else
    static constexpr bool ENABLED = true;
#endif

    // Two diagonals of the unit square around `p`.
    static std::array<DebugLine, 2> XLines(engine::Vector2 p, engine::Color c) {
        using V = engine::Vector2;
        return {{{p + V::Up() + V::Left(), p + V::Down() + V::Right(), c},
                 {p + V::Down() + V::Left(), p + V::Up() + V::Right(), c}}};
    }
    // The square of half-size `r` around `p`, corner to corner, clockwise from top-left.
    static std::array<DebugLine, 4> BoxLines(engine::Vector2 p, float r, engine::Color c) {
        using V = engine::Vector2;
        const V corners[4] = {p + r * (V::Up() + V::Left()), p + r * (V::Up() + V::Right()),
                              p + r * (V::Down() + V::Right()), p + r * (V::Down() + V::Left())};
        return {{{corners[0], corners[1], c},
                 {corners[1], corners[2], c},
                 {corners[2], corners[3], c},
                 {corners[3], corners[0], c}}};
    }

    static void X(engine::Scene& scene, engine::Vector2 p, engine::Color c) {
        if constexpr (ENABLED) {
            for (const auto& line : XLines(p, c))
                scene.GetExtension<DebugLines>().Add(line);
        }
    }
    static void Box(engine::Scene& scene, engine::Vector2 p, float r, engine::Color c) {
        if constexpr (ENABLED) {
            for (const auto& line : BoxLines(p, r, c))
                scene.GetExtension<DebugLines>().Add(line);
        }
    }
};

}  // namespace Ombrel::Util
