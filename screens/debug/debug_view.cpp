// debug_view.cpp -- the panel's layout for the 1440 x 2960 reference.
#include "screens/debug/debug_view.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "presentation/widgets/ui_kit.h"
#include "screens/common/view_builder.h"

#ifndef BB_VERSION
// Used when the build does not define a version; with the build number set below, the label then
// reads "Version: 0.0.0(dev)".
#define BB_VERSION "0.0.0"
#endif

namespace Ombrel::UI {

using engine::SceneObject;

namespace {

// Shared by a button's node and its layout element, so the drawn height and the height asked of
// the column stay equal.
constexpr float kButtonHeight = 130.0f;
const engine::Color kPanelShade{0.04f, 0.03f, 0.10f, 0.88f};

}  // namespace

// Writes the texts that stay fixed, once. The build number, branch name and label handles must be
// filled in by then; BuildDebugView sets the number and the handles right after adding the
// component.
void DebugAddonInfo::Start() {
    if (auto* v = versionLabel.Get())
        v->SetText(engine::Format("Version: {0}({1})", BB_VERSION, buildNumber));
    if (auto* b = branchLabel.Get())
        b->SetText(branchName);
}

// Takes the rate from the last frame alone, without averaging: 0.017 s gives 58.8, shown as 58.
// Unscaled time keeps the reading independent of the time scale, and a zero delta is skipped to
// avoid dividing by it, leaving the old text.
void DebugAddonInfo::Update() {
    const float delta = GetTime().UnscaledDeltaTime();
    if (auto* f = fpsLabel.Get(); f && delta > 0.0f)
        f->SetText(engine::Format("FPS: {0}", static_cast<int>(std::trunc(1.0f / delta))));
}

// Needs the container that BuildDebugView stores, so the panel must be built first. The position
// is left at zero because the column's layout group arranges its children; the returned button
// lets the caller connect its click.
engine::ui::Button& DebugView::AddButton(const std::string& name) {
    SceneObject* container = DebugButtonsContainer.Get();
    PopupKit::Builder kit(GetScene());
    SceneObject& node =
        kit.Node(name, container->GetTransform(), {0.5f, 1.0f}, {0, 0}, {600, kButtonHeight});
    auto& element = node.AddComponent<engine::ui::LayoutElement>();
    // Together with the column's spacing of 24 this sets how many buttons fit: eight need 8 * 130
    // + 7 * 24 = 1208 of the list's 1300, and a ninth would pass it.
    element.preferredHeight = kButtonHeight;
    engine::ui::Button& button = kit.Button(node, "button_blue");
    kit.Label(kit.Node("Caption", node.GetTransform(), {0.5f, 0.5f}, {0, 4}, {560, 110}), 48.0f, "",
              name);
    return button;
}

// Expects a DebugView on the root already, as the component is dereferenced at once. The nodes are
// built from the top down, and each part needed later is stored in the view's handles.
void BuildDebugView(SceneObject& root) {
    auto& view = *root.GetComponent<DebugView>();
    ViewBuilder b(root, DebugView::kSortingOrder);
    // The right 45 % of the screen, full height.
    SceneObject& panel = b.Node("DebugPanel", b.Canvas(), {1.0f, 0.5f}, {-340, 0}, {680, 2960});
    b.Shade(panel, kPanelShade);
    view.DebugPanel = &panel;
    b.Label(b.Node("Title", panel, {0.5f, 1.0f}, {0, -90}, {640, 100}), "", 60.0f).SetText("Debug");
    SceneObject& close = b.Node("Close", panel, {1.0f, 1.0f}, {-80, -90}, {110, 110});
    view.closeButton = &b.Button(close, "button_round_red");
    b.Label(b.Node("Cross", close, {0.5f, 0.5f}, {0, 6}, {110, 110}), "", 64.0f).SetText("\u00d7");

    SceneObject& list =
        b.Node("DebugButtonsContainer", panel, {0.5f, 1.0f}, {0, -900}, {600, 1300});
    auto& column = list.AddComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 24.0f;
    column.childAlignment = engine::ui::TextAnchor::UpperCenter;
    view.DebugButtonsContainer = &list;

    // The general module.
    SceneObject& general = b.Node("General", panel, {0.5f, 0.0f}, {0, 420}, {640, 760});
    b.Shade(general, engine::Color{1.0f, 1.0f, 1.0f, 0.08f}, false);
    b.Label(b.Node("Name", general, {0.5f, 1.0f}, {0, -50}, {600, 80}), "", 46.0f)
        .SetText("General");
    SceneObject& field = b.Node("TimeScale", general, {0.0f, 1.0f}, {210, -170}, {380, 110});
    b.Shade(field, engine::Color{1.0f, 1.0f, 1.0f, 0.9f});
    auto& input = field.AddComponent<engine::ui::InputField>();
    input.characterLimit = 8;
    auto& typed =
        b.Label(b.Node("Text", field, {0.5f, 0.5f}, {0, 0}, {360, 100}), "", 48.0f, PopupKit::kInk);
    auto& hint = b.Label(b.Node("Placeholder", field, {0.5f, 0.5f}, {0, 0}, {360, 100}), "", 40.0f,
                         engine::Color{0.4f, 0.4f, 0.45f, 1.0f});
    hint.SetText("time scale");
    // Both labels lie on the same spot inside the field, so they have to be told apart here as
    // typed text and hint.
    input.textComponent = &typed;
    input.placeholder = &hint;
    view.timeScaleInputField = &input;
    SceneObject& setNode = b.Node("SetTimeScale", general, {1.0f, 1.0f}, {-120, -170}, {200, 110});
    view.setTimeScaleButton = &b.Button(setNode, "button_green");
    b.Label(b.Node("Caption", setNode, {0.5f, 0.5f}, {0, 4}, {190, 100}), "", 44.0f).SetText("Set");
    auto& infoText =
        b.Label(b.Node("Info", general, {0.5f, 1.0f}, {0, -300}, {600, 90}), "", 40.0f);
    infoText.wrap = true;
    view.infoLabel = &infoText;
    // The component sits on the general module and drives the three labels made below. The branch
    // name is not set here, so its label gets an empty text unless a name is assigned before
    // Start.
    auto& addon = general.AddComponent<DebugAddonInfo>();
    addon.buildNumber = "dev";
    addon.versionLabel =
        &b.Label(b.Node("Version", general, {0.5f, 1.0f}, {0, -420}, {600, 80}), "", 42.0f);
    addon.branchLabel =
        &b.Label(b.Node("Branch", general, {0.5f, 1.0f}, {0, -510}, {600, 80}), "", 42.0f);
    addon.fpsLabel =
        &b.Label(b.Node("Fps", general, {0.5f, 1.0f}, {0, -600}, {600, 80}), "", 42.0f);
    view.info = &addon;
    // The debug strip reads this handle too, to find a world camera for its own canvas.
    view.Canvas = b.Canvas().GetComponent<engine::ui::Canvas>();
}

}  // namespace Ombrel::UI
