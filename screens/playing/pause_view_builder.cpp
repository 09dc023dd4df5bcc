// pause_view_builder.cpp -- the pause overlay for the 1440 x 2960 reference: a panel with
// the two sound switches (icon pairs), home, retry and resume, and a close cross.
#include "screens/playing/pause_view_builder.h"

#include "screens/common/view_builder.h"
#include "screens/playing/pause_view.h"

namespace Ombrel::UI {

using engine::SceneObject;

// Builds the overlay and fills the handles of the PauseView, which must already be on the root
// because it is dereferenced without a test.
void BuildPauseView(SceneObject& root) {
    auto& view = *root.GetComponent<PauseView>();
    ViewBuilder b(root, 30);
    SceneObject& panel = b.Panel({1200, 1300}, "panel_header", -10, "Screens/pause_title", 96.0f);
    // SoundSwitch receives the view's button and both icon handles to fill. The four round buttons
    // form a grid with columns at -180 and 180; at 240 wide they leave 120 between them.
    b.SoundSwitch(b.Node("SfxButton", panel, {0.5f, 0.5f}, {-180, 220}, {240, 240}),
                  "icon_sound_on", "icon_sound_off", 140, view.SfxButton, view.SfxOnImage,
                  view.SfxOffImage);
    b.SoundSwitch(b.Node("MusicButton", panel, {0.5f, 0.5f}, {180, 220}, {240, 240}),
                  "icon_music_on", "icon_music_off", 140, view.MusicButton, view.MusicOnImage,
                  view.MusicOffImage);
    view.HomeButton = &b.Button(b.Node("HomeButton", panel, {0.5f, 0.5f}, {-180, -110}, {240, 240}),
                                "button_round_orange", "icon_home");
    view.RetryButton =
        &b.Button(b.Node("RetryButton", panel, {0.5f, 0.5f}, {180, -110}, {240, 240}),
                  "button_round_orange", "icon_retry");
    // Anchored to the panel's bottom edge, so it keeps its distance from there if the panel height
    // changes.
    view.CloseButton = &b.Button(b.Node("CloseButton", panel, {0.5f, 0.0f}, {0, 170}, {620, 190}),
                                 "button_green", "", "Screens/pause_resume");
    // Centred 40 inside the top right corner and 160 wide, so the cross sticks out 40 beyond the
    // panel on both sides of that corner.
    view.CloseX = &b.Button(b.Node("CloseX", panel, {1.0f, 1.0f}, {-40, -40}, {160, 160}),
                            "button_round_red", "icon_close");
}

}  // namespace Ombrel::UI
