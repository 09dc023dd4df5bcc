// booster_views.cpp -- the wheel and prize screens on the 1440 x 2960 reference.
#include "screens/spin_wheel/booster_views.h"

#include "engine/ui/rect_transform.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Builds the object trees of the wheel screen and the prize screen, and stores handles to the
// parts that change later in the view component. Both build functions expect that component on the
// root already and dereference it unchecked. The wheel screen makes one wedge as a template, which
// SpinWheel::MakePie clones once the prizes are known. The prize screen's click handlers, icon and
// description come from BoostersRewardBehaviour::Enter after the view is loaded.
constexpr float kTitleText = 84.0f;
constexpr float kButtonText = 72.0f;
constexpr float kBodyText = 56.0f;
constexpr float kDescriptionText = 50.0f;
// Wheel, rim, hub and pointer all take their height from this, so a change moves them together.
// The sizes of rim, hub and pointer are separate literals and do not follow kWedgeSide.
constexpr float kWheelY = 250.0f;
constexpr float kWedgeSide = 1000.0f;
// From the wheel's centre to a prize icon, reference pixels.
constexpr float kPrizeRadius = 330.0f;
// With a radius of 330, a 190 unit icon reaches from 235 to 425 units out: beyond the hub's
// half-width of 100 and within the wedge's half-width of 500.
constexpr float kPrizeSide = 190.0f;

// The wedge palette: bright, and neighbours differ.
const Color kPalette[] = {Color::FromBytes(0xff, 0x6b, 0x6b), Color::FromBytes(0xff, 0xc8, 0x3d),
                          Color::FromBytes(0x5c, 0xd6, 0x8a), Color::FromBytes(0x4d, 0xa6, 0xff),
                          Color::FromBytes(0xb3, 0x7d, 0xff)};

}  // namespace

void BuildBoosterView(SceneObject& root) {
    auto& view = *root.GetComponent<BoosterView>();
    ViewBuilder b(root, 25);
    SceneObject& canvas = b.Canvas();
    b.Shade(b.Fill("Dim", canvas), kOverlayDim);
    SceneObject& header = b.Node("Header", canvas, {0.5f, 1.0f}, {0, -260}, {1040, 220});
    b.Picture(header, "panel_header_gold").preserveAspect = false;
    b.Label(b.Node("Title", header, {0.5f, 0.5f}, {0, 10}, {900, 160}), "spin_wheel_title",
            kTitleText);

    // SpinWheel turns this object's own transform. Rim, hub and pointer are therefore children of
    // the canvas, so that they do not turn with the wedges.
    SceneObject& wheel =
        b.Node("Wheel", canvas, {0.5f, 0.5f}, {0, kWheelY}, {kWedgeSide, kWedgeSide});
    auto& spinWheel = wheel.AddComponent<SpinWheel>();
    spinWheel.Colors.assign(std::begin(kPalette), std::end(kPalette));
    spinWheel.TickSfx = ClipSound("sfx_wheel_tick");
    SceneObject& wedge = b.Node("Wedge", wheel, {0.5f, 0.5f}, {0, 0}, {kWedgeSide, kWedgeSide});
    auto& elem = wedge.AddComponent<WedgeUIElem>();
    elem.Wedge = &b.Picture(wedge, "wheel_wedge");
    // The icon hangs straight down from the pivot. PlaceWedge turns the pivot by half the wedge's
    // angle, which carries the icon to the middle of the slice whatever its width.
    SceneObject& pivot = b.Fill("IconPivot", wedge);
    elem.IconPivot = pivot.GetComponent<engine::ui::RectTransform>();
    elem.PrizeIcon = &b.Picture(
        b.Node("PrizeIcon", pivot, {0.5f, 0.5f}, {0, -kPrizeRadius}, {kPrizeSide, kPrizeSide}),
        "icon_booster_gold");
    spinWheel.WedgeTemplate = elem;
    view.Wheel = spinWheel;

    b.Picture(b.Node("Rim", canvas, {0.5f, 0.5f}, {0, kWheelY}, {1180, 1180}), "wheel_rim");
    b.Picture(b.Node("Hub", canvas, {0.5f, 0.5f}, {0, kWheelY}, {200, 200}), "wheel_hub");
    // The pointer's tip dips into the wedges at the top.
    // It swings about its head; the tip dips into the wedges at the top.
    SceneObject& pointer =
        b.Node("Pointer", canvas, {0.5f, 0.5f}, {0, kWheelY + 540 + 42}, {150, 212});
    b.Picture(pointer, "wheel_pointer");
    auto* pointerRect = pointer.GetComponent<engine::ui::RectTransform>();
    // The swing point sits at 0.7 of the height, so about 148 of the 212 units hang below it.
    pointerRect->pivot = {0.5f, 0.7f};
    spinWheel.Pointer = pointerRect;

    SceneObject& spin = b.Node("SpinButton", canvas, {0.5f, 0.5f}, {0, -560}, {680, 210});
    view.SpinButton = &b.Button(spin, "button_green");
    view.SpinButtonText = &b.Label(b.Node("Caption", spin, {0.5f, 0.5f}, {0, 6}, {620, 150}),
                                   "spin_wheel_spin", kButtonText);

    SceneObject& timer = b.Node("NextSpinTimer", canvas, {0.5f, 0.5f}, {0, -790}, {900, 200});
    b.Picture(timer, "panel_dark").preserveAspect = false;
    b.Label(b.Node("Caption", timer, {0.5f, 0.5f}, {0, 45}, {860, 70}), "spin_wheel_next_spin",
            44.0f);
    view.NextSpinTimerText =
        &b.Label(b.Node("Time", timer, {0.5f, 0.5f}, {0, -35}, {860, 90}), "", kBodyText);
    view.NextSpinTimer = timer;

    SceneObject& exit = b.Node("ExitButton", canvas, {0.5f, 0.0f}, {0, 260}, {560, 180});
    view.ExitButton = &b.Button(exit, "button_blue", "", "Screens/close");
    SceneObject& close = b.Node("CloseButton", canvas, {1.0f, 1.0f}, {-130, -260}, {170, 170});
    view.CloseButton = &b.Button(close, "button_round_red", "icon_close");
}

void BuildBoosterRewardsView(SceneObject& root) {
    auto& view = *root.GetComponent<BoosterRewardsView>();
    ViewBuilder b(root, 35);
    SceneObject& panel =
        b.Panel({1100, 1400}, "panel_header_gold", -10, "booster_reward_title", kTitleText);
    // Burst and icon share a centre but are siblings, because RevealPrize rotates one and scales
    // the other; nested, the child would take on its parent's motion.
    view.Burst =
        &b.Picture(b.Node("Burst", panel, {0.5f, 0.5f}, {0, 260}, {560, 560}), "badge_new");
    view.BoosterIcon = &b.Picture(b.Node("BoosterIcon", panel, {0.5f, 0.5f}, {0, 260}, {330, 330}),
                                  "icon_booster_gold");
    engine::ui::Text& description =
        b.Label(b.Node("Description", panel, {0.5f, 0.5f}, {0, -90}, {960, 200}), "",
                kDescriptionText, Color::FromBytes(0x2b, 0x26, 0x40));
    description.wrap = true;
    view.BoosterDescription = description;
    SceneObject& collect = b.Node("CollectButton", panel, {0.5f, 0.0f}, {0, 380}, {620, 190});
    view.CollectButton = &b.Button(collect, "button_green", "", "booster_reward_collect");
    // Sits below Collect, so hiding it when no further spin is on offer leaves no hole above the
    // main button.
    SceneObject& more = b.Node("MoreBoostersButton", panel, {0.5f, 0.0f}, {0, 170}, {760, 170});
    view.MoreBoostersButton = &b.Button(more, "button_purple", "", "booster_reward_more");
    b.Picture(b.Node("AdvertIcon", more, {0.0f, 0.5f}, {90, 6}, {110, 110}), "icon_advert");
}

}  // namespace Ombrel::UI
