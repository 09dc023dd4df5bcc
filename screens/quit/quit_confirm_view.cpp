// quit_confirm_view.cpp -- the quit popup for the 1440 x 2960 reference, drawn like the
// settings and pause popups.
#include "screens/quit/quit_confirm_view.h"

#include "screens/common/view_builder.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;

namespace {

const Color kDarkText = PopupKit::kInk;

}  // namespace

// Expects the QuitConfirmView already on the root and fills in its handles; QuitConfirmBehaviour
// attaches the listeners afterwards.
void BuildQuitConfirmView(SceneObject& root) {
    auto& view = *root.GetComponent<QuitConfirmView>();
    ViewBuilder b(root, QuitConfirmView::kSortingOrder);
    SceneObject& panel = b.Panel({1200, 820}, "panel_header", -10, "Screens/quit_title", 96.0f);
    auto& question = b.Label(b.Node("Question", panel, {0.5f, 0.5f}, {0, 40}, {1000, 240}),
                             "Screens/quit_question", 64.0f, kDarkText);
    // Longer translations wrap inside the 1000 wide node.
    question.wrap = true;
    // Yes is on the left here, the reverse of the reminder prompt. Offsets of -270 and 270 with a
    // width of 460 leave 80 between the buttons.
    view.YesButton = &b.Button(b.Node("YesButton", panel, {0.5f, 0.0f}, {-270, 160}, {460, 180}),
                               "button_red", "", "Screens/quit_yes");
    view.NoButton = &b.Button(b.Node("NoButton", panel, {0.5f, 0.0f}, {270, 160}, {460, 180}),
                              "button_green", "", "Screens/quit_no");
    view.Canvas = b.Canvas().GetComponent<engine::ui::Canvas>();
}

}  // namespace Ombrel::UI
