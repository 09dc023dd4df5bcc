// frame_counters.h -- the frame profile and the renderer's counts of the last frame as
// benchmark counters (per-system milliseconds as "ms:NAME").
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine::bench {

inline void ReportFrame(benchmark::State& state, const Scene& scene, const Renderer* renderer) {
    for (const FrameProfile::Entry& e : scene.Profile().Entries())
        if (e.calls > 0 && e.milliseconds >= 0.05)
            state.counters["ms:" + e.name] = e.milliseconds;
    if (renderer == nullptr)
        return;
    const RenderStats& s = renderer->Stats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["texSwitches"] = s.textureSwitches;
    state.counters["triangles"] = s.triangles;
    state.counters["culled"] = s.culled;
    state.counters["textsBuilt"] = s.textsBuilt;
    state.counters["texturesBuilt"] = s.texturesBuilt;
}

}  // namespace engine::bench
