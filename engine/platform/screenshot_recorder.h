// screenshot_recorder.h -- saves chosen frames as PNG: one frame to a file and/or every
// Nth frame into a folder ("<prefix>-00042.png"). Call OnFrameDrawn once per drawn frame
// (PlatformHost::onFrameDrawn). PNG writing costs 55-125 ms: record sparingly.
//
//   ScreenshotPlan plan;
//   plan.folder = "shots"; plan.every = 60;
//   ScreenshotRecorder shots(host.GetRenderer(), plan);
//   host.onFrameDrawn = [&] { shots.OnFrameDrawn(); };
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

struct ScreenshotPlan {
    std::filesystem::path file;    // empty: no single shot
    int atFrame = 0;               // 1-based frame for `file`; 0: SaveNow() only
    std::filesystem::path folder;  // empty: no series
    int every = 0;                 // series: every Nth frame (N, 2N, ...); 0: none
    std::string prefix = "frame";
};

class ScreenshotRecorder {
public:
    ScreenshotRecorder(Renderer& renderer, ScreenshotPlan plan)
        : _renderer(renderer), _plan(std::move(plan)) {}

    void OnFrameDrawn();
    // Saves the frame drawn last into the plan's file (the end of a run); false when
    // there is no file or writing failed.
    bool SaveNow();

    int Frame() const { return _frame; }
    const std::vector<std::filesystem::path>& Saved() const { return _saved; }
    // Some write failed (logged).
    bool Failed() const { return _failed; }

private:
    bool Save(const std::filesystem::path& file);
    Renderer& _renderer;
    ScreenshotPlan _plan;
    int _frame = 0;
    bool _fileDone = false;
    bool _failed = false;
    std::vector<std::filesystem::path> _saved;
};

}  // namespace engine
