// screenshot_recorder.cpp -- frame counting and file names.
#include "engine/platform/screenshot_recorder.h"

#include <cstdio>

namespace engine {

// Counts drawn frames and saves those the plan picks. The count rises before the tests, so the
// first frame is 1 and an atFrame of 0 cannot match.
void ScreenshotRecorder::OnFrameDrawn() {
    ++_frame;
    if (!_plan.file.empty() && _plan.atFrame == _frame && !_fileDone) {
        // Set before the write, so a failed shot is not tried again on a later call.
        _fileDone = true;
        Save(_plan.file);
    }
    if (!_plan.folder.empty() && _plan.every > 0 && _frame % _plan.every == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "-%05d.png", _frame);
        Save(_plan.folder / (_plan.prefix + name));
    }
}

bool ScreenshotRecorder::SaveNow() {
    if (_plan.file.empty())
        return false;
    // Also cancels a planned single shot that has not come due, which would overwrite this file.
    _fileDone = true;
    return Save(_plan.file);
}

bool ScreenshotRecorder::Save(const std::filesystem::path& file) {
    if (!_renderer.SaveScreenshot(file)) {
        _failed = true;
        return false;
    }
    _saved.push_back(file);
    return true;
}

}  // namespace engine
