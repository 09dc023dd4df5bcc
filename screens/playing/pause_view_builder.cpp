// pause_view_builder.cpp -- the pause overlay for the 1440 x 2960 reference: a panel with
// the two sound switches (icon pairs), home, retry and resume, and a close cross.
#include "screens/playing/pause_view_builder.h"

#include "screens/common/view_builder.h"
#include "screens/playing/pause_view.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;

void BuildPauseView(SceneObject& root) {
    auto& view = *root.GetComponent<PauseView>();
    ViewBuilder b(root, 30);
    SceneObject& canvas = b.Canvas();
    b.Shade(b.Fill("Dim", canvas), Color{0.05f, 0.03f, 0.12f, 0.72f});
    SceneObject& panel = b.Node("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {1200, 1300});
    b.Picture(panel, "panel", true).preserveAspect = false;
    SceneObject& header = b.Node("Header", panel, {0.5f, 1.0f}, {0, -10}, {1040, 220});
    b.Picture(header, "panel_header").preserveAspect = false;
    b.Label(b.Node("Title", header, {0.5f, 0.5f}, {0, 10}, {900, 160}), "Screens/pause_title",
            96.0f);

    auto pair = [&](const char* name, float x, const char* onArt, const char* offArt,
                    engine::Handle<engine::ui::Button>& button,
                    engine::Handle<engine::ui::Image>& on, engine::Handle<engine::ui::Image>& off) {
        SceneObject& o = b.Node(name, panel, {0.5f, 0.5f}, {x, 220}, {240, 240});
        button = &b.Button(o, "button_round_blue");
        on = &b.Picture(b.Node("On", o, {0.5f, 0.5f}, {0, 6}, {140, 140}), onArt);
        off = &b.Picture(b.Node("Off", o, {0.5f, 0.5f}, {0, 6}, {140, 140}), offArt);
    };
    pair("SfxButton", -180, "icon_sound_on", "icon_sound_off", view.SfxButton, view.SfxOnImage,
         view.SfxOffImage);
    pair("MusicButton", 180, "icon_music_on", "icon_music_off", view.MusicButton, view.MusicOnImage,
         view.MusicOffImage);
    view.HomeButton = &b.Button(b.Node("HomeButton", panel, {0.5f, 0.5f}, {-180, -110}, {240, 240}),
                                "button_round_orange", "icon_home");
    view.RetryButton =
        &b.Button(b.Node("RetryButton", panel, {0.5f, 0.5f}, {180, -110}, {240, 240}),
                  "button_round_orange", "icon_retry");
    view.CloseButton = &b.Button(b.Node("CloseButton", panel, {0.5f, 0.0f}, {0, 170}, {620, 190}),
                                 "button_green", "", "Screens/pause_resume");
    view.CloseX = &b.Button(b.Node("CloseX", panel, {1.0f, 1.0f}, {-40, -40}, {160, 160}),
                            "button_round_red", "icon_close");
}

}  // namespace Ombrel::UI
