// startup_view_builders.cpp -- splash (logo, progress, error panel), stage-start card and
// settings overlay, for the 1440 x 2960 reference.
#include "screens/startup/startup_view_builders.h"

#include "engine/scene/scene.h"
#include "screens/common/view_builder.h"
#include "screens/startup/startup_views.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;

namespace {

const Color kBackdrop = Color::FromBytes(0x24, 0x1c, 0x3c);
// For text on the light panels; labels outside them or on buttons and headers keep the builder's
// default colour.
const Color kDarkText = PopupKit::kInk;
const Color kCountdownColor = Color::FromBytes(0xff, 0xc8, 0x3d);
constexpr float kTitleText = 96.0f;
constexpr float kBodyText = 64.0f;
// The jingle's length: the card leaves as it ends.
constexpr float kCardSeconds = 1.5f;

}  // namespace

// The root must already carry a SplashView, which is dereferenced unchecked. The builder makes the
// objects and stores handles to those that the splash and loading states change later.
void BuildSplashView(SceneObject& root) {
    auto& view = *root.GetComponent<SplashView>();
    ViewBuilder b(root, 50);
    SceneObject& canvas = b.Canvas();
    b.Shade(b.Fill("Backdrop", canvas), kBackdrop);
    b.Picture(b.Node("Logo", canvas, {0.5f, 0.5f}, {0, 420}, {1200, 800}), "logo_title");
    SceneObject& loading = b.Node("Loading", canvas, {0.5f, 0.0f}, {0, 560}, {1000, 100});
    b.Label(loading, "Screens/splash_loading", kBodyText);
    SceneObject& percentage = b.Node("Percentage", canvas, {0.5f, 0.0f}, {0, 440}, {600, 110});
    // Empty until the first progress text arrives.
    view.percentageText = &b.Label(percentage, "", kTitleText);

    SceneObject& panel = b.Node("ErrorPanel", canvas, {0.5f, 0.5f}, {0, -300}, {1200, 820});
    // Aspect is released so that the panel art fills the given size instead of keeping its own
    // proportions.
    b.Picture(panel, "panel", true).preserveAspect = false;
    b.Label(b.Node("Title", panel, {0.5f, 1.0f}, {0, -120}, {1000, 120}),
            "Screens/splash_error_title", kBodyText, kDarkText);
    auto& reason =
        b.Label(b.Node("Reason", panel, {0.5f, 0.5f}, {0, 40}, {1040, 300}), "", 44.0f, kDarkText);
    // The reason is an exception's text of unknown length, so it wraps, and it is set smaller than
    // the body text.
    reason.wrap = true;
    view.errorText = &reason;
    SceneObject& retry = b.Node("RetryButton", panel, {0.5f, 0.0f}, {0, 150}, {560, 180});
    view.retryButton = &b.Button(retry, "button_green", "", "Screens/splash_retry");
    view.errorPanel = panel.GetHandle();
    // Title, reason and retry button are children of the panel, so this one switch hides them all.
    // ShowError turns the panel on through the handle stored above, and Retry turns it off.
    panel.SetActive(false);
}

// Needs a TitleView on the root. It draws a card over a dimmed screen and leaves the view the
// level label, the countdown bar, the duration and the jingle.
void BuildTitleView(SceneObject& root) {
    auto& view = *root.GetComponent<TitleView>();
    // The view gets its duration from the constant matched to the jingle's length; changing one
    // without the other would let the card leave before or after the sound ends.
    view.AnimationDuration = kCardSeconds;
    view.StageStartSfx = StageStartJingle();
    ViewBuilder b(root, 40);
    SceneObject& canvas = b.Canvas();
    b.Shade(b.Fill("Dim", canvas), kOverlayDim);
    SceneObject& card = b.Node("Card", canvas, {0.5f, 0.5f}, {0, 0}, {1160, 760});
    b.Picture(card, "panel", true).preserveAspect = false;
    SceneObject& header = b.Node("Header", card, {0.5f, 1.0f}, {0, -20}, {1000, 220});
    b.Picture(header, "panel_header_gold").preserveAspect = false;
    auto& level = b.Label(b.Node("Level", header, {0.5f, 0.5f}, {0, 10}, {900, 160}),
                          "Screens/title_level", kTitleText);
    // A starting value for the term's parameter; the label is kept in stageText so that the real
    // level can be set later.
    level.SetParameter("LEVEL_NUMBER", "1");
    view.stageText = &level;
    b.Label(b.Node("GetReady", card, {0.5f, 0.5f}, {0, -40}, {1000, 140}),
            "Screens/title_get_ready", kBodyText, kDarkText);
    // A progress bar, not a play button: the card starts the stage by itself.
    SceneObject& countdown = b.Node("Countdown", card, {0.5f, 0.0f}, {0, 150}, {720, 68});
    b.Picture(countdown, "progress_bar_back").preserveAspect = false;
    engine::ui::Image& fill =
        b.Picture(b.Node("Fill", countdown, {0.5f, 0.5f}, {0, 0}, {720, 68}), "progress_bar_fill");
    fill.preserveAspect = false;
    // The bar grows by its fill amount, not by its width: at 0.5 the left 360 of its 720 units
    // show, and the object keeps its size. It starts empty at 0.
    fill.type = engine::ui::ImageType::Filled;
    fill.fillMethod = engine::ui::FillMethod::Horizontal;
    fill.fillOrigin = engine::ui::FillOrigin::Left;
    fill.fillAmount = 0.0f;
    fill.color = kCountdownColor;
    view.countdownFill = &fill;
    // Added once the card exists, because the animation needs the handle to it. The component sits
    // on the root, so it moves the card and not the dimmed backdrop.
    auto& animation = root.AddComponent<StageCardAnimation>();
    animation.card = card.GetHandle();
}

// Needs a SettingsView on the root. The sound and music rows share a helper; the online row is
// built by hand, because it shows a text state on its button instead of a pair of icons.
void BuildSettingsView(SceneObject& root) {
    auto& view = *root.GetComponent<SettingsView>();
    ViewBuilder b(root, 30);
    SceneObject& panel =
        b.Panel({1200, 1400}, "panel_header", -10, "Screens/settings_title", kTitleText);

    // The last three parameters are references to the view's own handles, so building a row also
    // fills in the fields that the sound toggles use.
    auto row = [&](const char* name, float y, const char* term, const char* onArt,
                   const char* offArt, engine::Handle<engine::ui::Button>& button,
                   engine::Handle<engine::ui::Image>& on, engine::Handle<engine::ui::Image>& off) {
        SceneObject& r = b.Node(name, panel, {0.5f, 0.5f}, {0, y}, {1000, 220});
        b.Label(b.Node("Label", r, {0.0f, 0.5f}, {300, 0}, {560, 140}), term, kBodyText, kDarkText);
        b.SoundSwitch(b.Node("Button", r, {1.0f, 0.5f}, {-130, 0}, {220, 220}), onArt, offArt, 130,
                      button, on, off);
    };
    // Rows stand 230 units apart, at 420, then 190, then -40 for the online row. The first two are
    // 220 high, which leaves 10 between them, so a taller row needs new positions.
    row("Sound", 420, "Screens/settings_sound", "icon_sound_on", "icon_sound_off", view.SfxButton,
        view.SfxOnImage, view.SfxOffImage);
    row("Music", 190, "Screens/settings_music", "icon_music_on", "icon_music_off", view.MusicButton,
        view.MusicOnImage, view.MusicOffImage);
    SceneObject& online = b.Node("Online", panel, {0.5f, 0.5f}, {0, -40}, {1000, 200});
    // The row is kept as a whole so that ShowOnline can hide the label and the button together
    // when there is no online switch.
    view.OnlineRow = &online;
    b.Label(b.Node("Label", online, {0.0f, 0.5f}, {300, 0}, {560, 140}), "Screens/settings_online",
            kBodyText, kDarkText);
    SceneObject& onlineButton = b.Node("Button", online, {1.0f, 0.5f}, {-180, 0}, {320, 170});
    view.OnlineButton = &b.Button(onlineButton, "button_blue");
    // The term is only a first value: ShowOnline sets it to on or off when the overlay opens and
    // after each press.
    view.OnlineState = &b.Label(b.Node("State", onlineButton, {0.5f, 0.5f}, {0, 0}, {300, 150}),
                                "Screens/settings_on", kBodyText);
    SceneObject& privacy = b.Node("PrivacyButton", panel, {0.5f, 0.5f}, {0, -270}, {820, 170});
    view.PrivacyButton = &b.Button(privacy, "button_blue", "", "Screens/settings_privacy");
    SceneObject& close = b.Node("CloseButton", panel, {0.5f, 0.0f}, {0, 160}, {560, 180});
    view.CloseButton = &b.Button(close, "button_green", "", "Screens/close");
    // A second way out in the panel's top right corner; SettingsBehaviour binds it to the same
    // Close as the button at the bottom.
    SceneObject& x = b.Node("CloseX", panel, {1.0f, 1.0f}, {-40, -40}, {160, 160});
    view.CloseX = &b.Button(x, "button_round_red", "icon_close");
}

}  // namespace Ombrel::UI
