// save_problem_notice.cpp -- the message and the retries.
#include "app/save_problem_notice.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "model/progress/persistent_data.h"

namespace Ombrel::App {

using Model::SaveFile::SaveProblem;

// Keeps one failure state for the local save and derives the box and the retries from it. Each
// write's outcome comes in through Report, which shows a box for a new problem, stays quiet for a
// repeated one and closes the box on success. While a problem stands, Update counts down and saves
// again; the result of that write is expected back through Report, which alone clears the problem.
const char* SaveProblemNotice::MessageTerm(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::DiskFull:
            return "SaveProblem/disk_full";
        case SaveProblem::ReadOnly:
            return "SaveProblem/read_only";
        default:
            return "SaveProblem/other";
    }
}

const char* SaveProblemNotice::MessageText(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::DiskFull:
            return "Your progress could not be saved: the disk is full";
        case SaveProblem::ReadOnly:
            return "Your progress could not be saved: the game's data folder is read-only";
        default:
            return "Your progress could not be saved";
    }
}

void SaveProblemNotice::Report(const Model::SaveFile::LocalSaveOutcome& outcome) {
    if (outcome.problem == SaveProblem::None) {
        // Logged only on the change from failing to working, so ordinary saves stay silent.
        if (_problem != SaveProblem::None)
            engine::Log::Info("The local save is written again");
        _problem = SaveProblem::None;
        Close();
        return;
    }
    // Set before the check for a repeat, so each failed write, whoever asked for it, puts the next
    // try a full interval away.
    _untilRetry = kRetrySeconds;
    // Once per failure: the player is not shown the same box at every attempt.
    if (outcome.problem == _problem)
        return;
    _problem = outcome.problem;
    // A change of problem, say from DiskFull to ReadOnly, replaces the old box instead of stacking
    // a second one on it.
    Close();
    _box = &PopupKit::MessageBox::Show(GetScene(), MessageTerm(_problem), MessageText(_problem),
                                       {{"Ads/ok", "Ok"}}, PopupKit::Look::Android,
                                       PopupKit::Theme::Dark, [](int) {});
}

void SaveProblemNotice::Update() {
    if (_problem == SaveProblem::None)
        return;
    _untilRetry -= GetTime().UnscaledDeltaTime();
    if (_untilRetry > 0.0f)
        return;
    // Rearmed before the save is looked up, so with no save loaded the next look is also five
    // seconds away, not one frame.
    _untilRetry = kRetrySeconds;
    if (Model::SaveFile::PersistentData* save = currentSave ? currentSave() : nullptr)
        Model::SaveFile::PersistentData::Save(*save);
}

void SaveProblemNotice::Close() {
    // Button 0 is the box's single Ok, and its callback does nothing, so pressing it from here has
    // no side effect in this class. The handle gives null when there is no box to press.
    if (PopupKit::MessageBox* box = _box.Get())
        box->Press(0);
    _box = {};
}

}  // namespace Ombrel::App
