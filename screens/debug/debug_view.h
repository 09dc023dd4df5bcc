// debug_view.h -- the debug panel at the right of the screen: the overlay's buttons in a column
// (others add theirs by message) and the general module below them, with the time-scale entry
// and the version and frame-rate read-out.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

// Keeps the version label and the frame rate up to date.
class DebugAddonInfo final : public engine::Component {
public:
    std::string buildNumber;
    std::string branchName;
    engine::Handle<engine::ui::Text> versionLabel, fpsLabel, branchLabel;
    void Start() override;
    void Update() override;
};

class DebugView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.DebugView";
    // Above every screen and prompt: a developer's tool.
    static constexpr int kSortingOrder = 90;

    engine::Handle<engine::SceneObject> DebugPanel;
    engine::Handle<engine::SceneObject> DebugButtonsContainer;
    engine::Handle<engine::ui::Text> infoLabel;
    engine::Handle<engine::ui::InputField> timeScaleInputField;
    engine::Handle<engine::ui::Button> setTimeScaleButton;
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<DebugAddonInfo> info;

    // A new button at the end of the column, captioned `name`.
    engine::ui::Button& AddButton(const std::string& name);
};

void BuildDebugView(engine::SceneObject& root);

}  // namespace Ombrel::UI
