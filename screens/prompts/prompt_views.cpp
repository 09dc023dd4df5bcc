// prompt_views.cpp -- both prompts drawn like the quit popup, for the 1440 x 2960 reference.
#include "screens/prompts/prompt_views.h"

#include "engine/ui/text.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

using engine::SceneObject;

// The root must already carry the view component; this builder only fills in its handles.
// Positions and sizes are in units of the reference resolution.
void BuildReminderPermissionView(SceneObject& root) {
    auto& view = *root.GetComponent<ReminderPermissionView>();
    ViewBuilder b(root, kPromptSortingOrder);
    SceneObject& panel =
        b.Panel({1200, 900}, "panel_header", -10, "Prompts/reminders_title", 96.0f);
    auto& question = b.Label(b.Node("Question", panel, {0.5f, 0.5f}, {0, 60}, {1040, 360}),
                             "Prompts/reminders_question", 60.0f, PopupKit::kInk);
    // Lets a long translation break into lines within the 1040 wide node instead of running past
    // it.
    question.wrap = true;
    // The two buttons sit 540 apart and are 460 wide, which leaves a gap of 80 between them.
    view.NoButton = &b.Button(b.Node("NoButton", panel, {0.5f, 0.0f}, {-270, 160}, {460, 180}),
                              "button_grey", "", "Prompts/reminders_no");
    view.YesButton = &b.Button(b.Node("YesButton", panel, {0.5f, 0.0f}, {270, 160}, {460, 180}),
                               "button_green", "", "Prompts/reminders_yes");
    // PromptOverlay::Place reaches the canvas through this handle to give it the camera and
    // reference resolution.
    view.Canvas = b.Canvas().GetComponent<engine::ui::Canvas>();
}

// Like the reminder builder, it needs its view component on the root. It creates the controls
// only; star selection and the Send button's state are handled by PromptOverlay.
void BuildRatingDialogView(SceneObject& root) {
    auto& view = *root.GetComponent<RatingDialogView>();
    ViewBuilder b(root, kPromptSortingOrder);
    SceneObject& panel = b.Panel({1280, 1300}, "panel_header", -10, "Prompts/rating_title", 72.0f);
    auto& question = b.Label(b.Node("Question", panel, {0.5f, 1.0f}, {0, -330}, {1100, 160}),
                             "Prompts/rating_question", 56.0f, PopupKit::kInk);
    question.wrap = true;
    for (int i = 0; i < 5; ++i) {
        // Centres the row on the middle star: i from 0 to 4 gives offsets -440, -220, 0, 220 and
        // 440. At 190 wide, neighbouring stars are 30 apart.
        SceneObject& star = b.Node("Star", panel, {0.5f, 1.0f},
                                   {static_cast<float>((i - 2) * 220), -560}, {190, 190});
        view.Stars[i] = &b.Button(star, "button_round_grey");
        // The glyph is a separate label on top of the button, so SelectStars can recolour it
        // without touching the button's image.
        auto& glyph = b.Label(b.Node("Glyph", star, {0.5f, 0.5f}, {0, 6}, {190, 190}), "", 110.0f);
        glyph.SetText("\u2605");
        view.StarGlyphs[i] = &glyph;
    }
    SceneObject& field = b.Node("Comment", panel, {0.5f, 0.5f}, {0, -150}, {1100, 150});
    b.Shade(field, engine::Color{1.0f, 1.0f, 1.0f, 0.9f});
    auto& input = field.AddComponent<engine::ui::InputField>();
    // Keeps the optional comment to a short note of at most 120 characters.
    input.characterLimit = 120;
    auto& typed = b.Label(b.Node("Text", field, {0.5f, 0.5f}, {0, 0}, {1040, 130}), "", 48.0f,
                          PopupKit::kInk);
    // The hint has the same position, size and font size as the typed text, so it stands exactly
    // where the player's words will appear.
    auto& hint =
        b.Label(b.Node("Placeholder", field, {0.5f, 0.5f}, {0, 0}, {1040, 130}),
                "Prompts/rating_placeholder", 48.0f, engine::Color{0.4f, 0.4f, 0.45f, 1.0f});
    // The field needs both labels: one to show what is typed, the other as its placeholder.
    input.textComponent = &typed;
    input.placeholder = &hint;
    view.Comment = &input;
    // These buttons are wider than the reminder's: 600 apart and 500 wide, they leave a gap of
    // 100.
    view.NotNowButton =
        &b.Button(b.Node("NotNowButton", panel, {0.5f, 0.0f}, {-300, 160}, {500, 180}),
                  "button_grey", "", "Prompts/rating_not_now");
    view.SendButton = &b.Button(b.Node("SendButton", panel, {0.5f, 0.0f}, {300, 160}, {500, 180}),
                                "button_green", "", "Prompts/rating_send");
    view.Canvas = b.Canvas().GetComponent<engine::ui::Canvas>();
}

}  // namespace Ombrel::UI
