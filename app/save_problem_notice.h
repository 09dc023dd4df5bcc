// save_problem_notice.h -- tells the player when their progress could not be saved (a full
// disk, a read-only data folder), through the popup kit, and writes the save again every few
// seconds until it works. The previous save stays on the disk meanwhile.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "presentation/widgets/message_box.h"
#include "save/persistence/save_problem.h"

namespace Ombrel::Model::SaveFile {
class PersistentData;
}

namespace Ombrel::App {

class SaveProblemNotice final : public engine::Component {
public:
    // Real seconds between tries while the save fails (a paused game still tries).
    static constexpr float kRetrySeconds = 5.0f;

    // The save the game plays with; null until one is loaded.
    std::function<Model::SaveFile::PersistentData*()> currentSave;

    // Each write of the local copy. A new failure shows the message once; a write that works
    // closes it.
    void Report(const Model::SaveFile::LocalSaveOutcome& outcome);
    Model::SaveFile::SaveProblem Problem() const { return _problem; }
    // The message on screen, if any.
    PopupKit::MessageBox* Message() const { return _box.Get(); }

    // The localisation term and the English text for a problem.
    static const char* MessageTerm(Model::SaveFile::SaveProblem problem);
    static const char* MessageText(Model::SaveFile::SaveProblem problem);

    void Update() override;

private:
    void Close();

    Model::SaveFile::SaveProblem _problem = Model::SaveFile::SaveProblem::None;
    float _untilRetry = 0.0f;
    engine::Handle<PopupKit::MessageBox> _box;
};

}  // namespace Ombrel::App
