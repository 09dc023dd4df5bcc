// upgrade_view_builder.cpp -- the upgrade screen laid out top to bottom on the
// 1440 x 2960 reference: currencies, character row, weapon row, wall and bullets,
// modes and Play.
#include "screens/upgrade/upgrade_view_builder.h"

#include <string>

#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_mask.h"
#include "presentation/widgets/ui_kit.h"
#include "screens/common/view_builder.h"
#include "screens/upgrade/pressable_slot.h"
#include "screens/upgrade/price_tag.h"
#include "screens/upgrade/toast.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/weapon_select/carousel/carousel.h"

namespace Ombrel::UI {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Builds the upgrade screen's object tree in code and gives the view handles to the elements that
// change at run time. BuildUpgradeView sets up the canvas and the view, then calls one function
// per section, and each adds its nodes through the shared Builder. Buttons and toggles are only
// described here, by PressableSlot components; the view's Awake makes them and finds their fields
// by object name, so node names must match its tables. The order of calls matters where elements
// overlap, since later siblings are drawn over earlier ones.
constexpr float kTitleText = 84.0f;
constexpr float kBigText = 64.0f;
constexpr float kText = 52.0f;
constexpr float kSmallText = 42.0f;
// The rows keep their neighbours whole at rest: inside the screen for the characters
// (a centred figure twice a neighbour's size), inside the card for the guns.
constexpr float kGunSeparation = 460.0f;
// At rest a neighbour is 480 * 0.7 = 336 wide and 460 from the centre, so it reaches 460 + 168 =
// 628, inside the row's half width of 680. Raising the size or the separation uses up that margin
// of 52.
constexpr Vector2 kGunFigure = {480, 267};  // times the figure's scale of 0.7 to 1.05
constexpr float kCharacterScaleFactor = 1.0f;
constexpr float kCharacterSeparation = 500.0f;
// At scale 30 a neighbour is 300 wide, and with a separation of 500 it reaches 650, inside the
// screen's half width of 720. The centred figure at scale 60 is 600 wide and ends at 300, where
// the neighbour starts at 350.
constexpr float kCharacterFigureSize = 10.0f;  // times the figure's scale of 30 to 60
// Slightly more than the 600 units of the centred figure, so the sprite is not stretched beyond
// its own size on the reference layout.
constexpr int kCharacterArtSize = 630;
const Color kInk = PopupKit::kInk;
const Color kCaption = Color::FromBytes(0xc8, 0xc3, 0xe6);
// Where the toast sits over the price button it answers.
constexpr Vector2 kToastOverButton = {0, 150};

// The kit's widgets with this screen's own controls: faces whose button is made on the
// loaded copy, arrows and price buttons.
class Builder {
public:
    // The image cache may be null. The code that fetches sprites directly checks for that and goes
    // on without the art, so the tree is still built in full.
    explicit Builder(engine::Scene& scene)
        : _images(engine::RenderSystem::Of(scene).Images()), _kit(scene) {}

    // Anchor is a fraction of the parent, with y = 1 at its top, and position is the offset from
    // there. The layout numbers treat position as the node's centre: the top bar, 220 high at y =
    // -110, lies flush with the top edge.
    SceneObject& Node(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                      Vector2 size) {
        return _kit.Node(name, parent, anchor, position, size);
    }

    // Raycasts are off by default so that decoration does not take presses meant for a control.
    // Panels and button faces pass keepAspect = false because they must fill their node; icons
    // keep their proportions.
    ui::Image& Picture(SceneObject& o, const std::string& art, bool raycast = false,
                       bool keepAspect = true) {
        ui::Image& image = _kit.Picture(o, art, raycast);
        image.preserveAspect = keepAspect;
        return image;
    }

    ui::Text& Label(SceneObject& o, float fontSize, ui::TextAnchor alignment,
                    Color color = Color::White(), bool wrap = false) {
        ui::Text& text = _kit.Label(o, fontSize, {}, {}, color);
        text.alignment = alignment;
        text.wrap = wrap;
        // A label often lies on a button, so it must let the press through to the face behind it.
        text.raycastTarget = false;
        return text;
    }

    // A button face with its "_pressed" art while held.
    void Press(SceneObject& o, const std::string& face) {
        // The face must accept raycasts, or the control made from the slot could not be pressed.
        ui::Image& back = Picture(o, face, true, false);
        o.AddComponent<PressableSlot>().target = back;
        const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
        if (_images) {
            auto& swap = o.AddComponent<PressedSprite>();
            // The normal sprite is copied from the image, so Picture has to run first. The pressed
            // art is looked up by name: "button_green" needs art/button_green_pressed.svg, fetched
            // at the node's size so that both faces match.
            swap.normal = back.sprite;
            swap.pressed = _images->GetSprite("art/" + face + "_pressed.svg",
                                              static_cast<int>(size.x), static_cast<int>(size.y));
        }
    }

    void IconButton(SceneObject& o, const std::string& face, const std::string& icon) {
        Press(o, face);
        const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
        // The icon takes 60% of the face, so a 140 button gets an 84 icon. It is raised by 6 units
        // from the centre, like the coin and cost on price buttons.
        Picture(Node("Icon", o.GetTransform(), {0.5f, 0.5f}, {0, 6}, size * 0.6f), icon);
    }

    // An arrow image that carries a button.
    ui::Image& Arrow(SceneObject& o, const std::string& icon) {
        // Unlike Press, this adds no pressed sprite. The image is returned because the view keeps
        // arrows as images.
        ui::Image& image = Picture(o, icon, true);
        o.AddComponent<PressableSlot>().target = image;
        return image;
    }

    // A price button: coin and cost, with the affordable marker at its corner.
    void PriceButton(SceneObject& o, const std::string& face, engine::Handle<ui::Text>& cost,
                     engine::Handle<SceneObject>* marker) {
        Press(o, face);
        const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
        Picture(Node("Coin", o.GetTransform(), {0.0f, 0.5f}, {70, 6}, {80, 80}), "icon_coin");
        // On a 560 wide button the label is 410 wide and centred 40 to the right of the middle, so
        // it runs from 115 to 525. The coin ends at 110, which leaves the two just clear of each
        // other.
        cost = &Label(Node("Cost", o.GetTransform(), {0.5f, 0.5f}, {40, 6}, {size.x - 150, 90}),
                      kBigText, ui::TextAnchor::MiddleCenter);
        // The marker is optional; a null pointer means the button gets none. When present it is
        // centred near the top right corner, so part of it hangs outside the face.
        if (marker) {
            SceneObject& m =
                Node("UpgradeIndicator", o.GetTransform(), {1.0f, 1.0f}, {-10, -10}, {90, 90});
            Picture(m, "upgrade_indicator");
            *marker = m;
        }
    }

    // BuildCharacterFigure reads this directly, because it asks for a sprite much larger than its
    // 10 unit node.
    engine::ImageCache* _images;
    PopupKit::Builder _kit;
};

// Only the two texts are stored in the view here. The round buttons are left to Awake, which finds
// them by node name.
void BuildCurrencies(Builder& b, engine::Transform& root, UpgradeView& view) {
    SceneObject& bar = b.Node("TopBar", root, {0.5f, 1.0f}, {0, -110}, {1440, 220});
    b.Picture(bar, "hud_top_bar", false, false);
    // Each currency group is 380 wide with its parts placed from its edges. This one spans 40 to
    // 420 and its buy button sticks out to 500, short of the orbs group, which starts at 570.
    SceneObject& coins = b.Node("Coins", bar.GetTransform(), {0.0f, 0.5f}, {230, 10}, {380, 110});
    b.Picture(b.Node("CoinIcon", coins.GetTransform(), {0.0f, 0.5f}, {50, 0}, {90, 90}),
              "icon_coin");
    view.CoinsText =
        &b.Label(b.Node("CoinsText", coins.GetTransform(), {0.0f, 0.5f}, {200, 0}, {200, 90}),
                 kBigText, ui::TextAnchor::MiddleLeft);
    b.IconButton(b.Node("BuyCoinsButton", coins.GetTransform(), {1.0f, 0.5f}, {30, 0}, {100, 100}),
                 "button_round_green", "icon_store");
    SceneObject& orbs = b.Node("Orbs", bar.GetTransform(), {0.0f, 0.5f}, {760, 10}, {380, 110});
    b.Picture(b.Node("OrbIcon", orbs.GetTransform(), {0.0f, 0.5f}, {50, 0}, {80, 80}), "icon_orb");
    view.OrbsText =
        &b.Label(b.Node("OrbsText", orbs.GetTransform(), {0.0f, 0.5f}, {200, 0}, {200, 90}),
                 kBigText, ui::TextAnchor::MiddleLeft);
    b.IconButton(b.Node("BuyOrbsButton", orbs.GetTransform(), {1.0f, 0.5f}, {30, 0}, {100, 100}),
                 "button_round_purple", "icon_store");
    b.IconButton(b.Node("SettingsButton", bar.GetTransform(), {1.0f, 0.5f}, {-90, 10}, {140, 140}),
                 "button_round_grey", "icon_settings");
    // Wheel and leaderboards hang under the bar at the right.
    b.IconButton(b.Node("RouletteButton", root, {1.0f, 1.0f}, {-100, -320}, {150, 150}),
                 "button_round_gold", "icon_wheel");
    // An anchor of x = 0 puts this button at the left edge, 100 units in, the same distance as the
    // wheel keeps from the right edge.
    b.IconButton(b.Node("LeaderboardsButton", root, {0.0f, 1.0f}, {100, -320}, {150, 150}),
                 "button_round_blue", "icon_leaderboard");
}

// The carousel receives this as a plain function, so it cannot share the screen's Builder and
// makes its own from the scene it is given.
engine::SceneObject& BuildCharacterFigure(engine::Scene& scene, engine::Transform& parent,
                                          const std::string& art) {
    Builder b(scene);
    const float s = kCharacterFigureSize;
    SceneObject& figure = b.Node("Character", parent, {0.5f, 0.5f}, {0, 0}, {s, s});
    auto& character = figure.AddComponent<UICharacter>();
    SceneObject& body = b.Node("Body", figure.GetTransform(), {0.5f, 0.5f}, {0, 0}, {s, s});
    auto& image = body.AddComponent<ui::Image>();
    image.preserveAspect = true;
    // With no cache or an empty art name the body stays without a sprite, but the figure is still
    // complete and is returned as usual.
    if (b._images && !art.empty())
        image.sprite =
            b._images->GetSprite("art/" + art + ".svg", kCharacterArtSize, kCharacterArtSize);
    // The held weapon, at the figure's lower right.
    SceneObject& weapon = b.Node("Weapon", figure.GetTransform(), {0.5f, 0.5f},
                                 {s * 0.32f, -s * 0.3f}, {s * 0.55f, s * 0.3f});
    // No sprite is set here. The character keeps a pointer to this image, through which the weapon
    // can be filled in later, and being added after the body it is drawn in front of it.
    auto& held = weapon.AddComponent<ui::Image>();
    held.preserveAspect = true;
    held.raycastTarget = false;
    character.Weapon = &held;
    return figure;
}

void BuildCharacterPanel(Builder& b, engine::Transform& root, UpgradeView& view) {
    // Centred 660 below the top and 840 high, the panel covers 240 to 1080. The weapon panel
    // starts at 1100, so growing either one soon makes them touch.
    SceneObject& panel = b.Node("CharacterPanel", root, {0.5f, 1.0f}, {0, -660}, {1440, 840});
    engine::Transform& t = panel.GetTransform();
    view.CharacterName = &b.Label(b.Node("CharacterName", t, {0.5f, 1.0f}, {0, -40}, {900, 100}),
                                  kTitleText, ui::TextAnchor::MiddleCenter);
    SceneObject& row = b.Node("CharacterCarousel", t, {0.5f, 0.5f}, {0, 10}, {1440, 560});
    row.AddComponent<ui::Image>().color = Color::Clear();  // takes the drags
    SceneObject& container =
        b.Node("Container", row.GetTransform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Carousel and CharacterCarousel sit on the same row and must be given the same container, or
    // one would act on a node that the other does not use.
    auto& carousel = row.AddComponent<Carousel>();
    carousel.SetContent(container.GetComponent<ui::RectTransform>());
    carousel.SetVertical(false);
    auto& characters = row.AddComponent<CharacterCarousel>();
    characters.Container = container.GetComponent<ui::RectTransform>();
    characters.Separation = kCharacterSeparation;
    // Equal to the separation, so a neighbour at rest lies exactly at this distance from the
    // centre. Change the two together.
    characters.MaxDistForZoom = kCharacterSeparation;
    characters.ScaleFactor = kCharacterScaleFactor;
    characters.BuildFigure = BuildCharacterFigure;
    view.CharacterCarousel = &characters;
    view.PrevCharacterImage = &b.Arrow(
        b.Node("PrevCharacterImage", t, {0.0f, 0.5f}, {110, 10}, {150, 150}), "icon_arrow_left");
    view.NextCharacterImage = &b.Arrow(
        b.Node("NextCharacterImage", t, {1.0f, 0.5f}, {-110, 10}, {150, 150}), "icon_arrow_right");
    SceneObject& fx = b.Node("NewCharacterFX", t, {0.5f, 0.5f}, {240, 220}, {200, 110});
    b.Picture(fx, "badge_new");
    view.NewCharacterFX = fx;
    view.CharacterDescription =
        &b.Label(b.Node("CharacterDescription", t, {0.5f, 0.0f}, {0, 70}, {1200, 130}), kSmallText,
                 ui::TextAnchor::MiddleCenter, Color::White(), true);
    // Shares its anchor and offset with the description, so the two would be drawn over each other
    // if both were shown with text.
    SceneObject& unlock =
        b.Node("CharacterUnlocksAtStageText", t, {0.5f, 0.0f}, {0, 70}, {1200, 100});
    view.CharacterUnlocksAtStageText = &b.Label(unlock, kText, ui::TextAnchor::MiddleCenter);
}

// Makes the pattern for the gun figures. It hangs on the row and not on the container, which keeps
// it out of the content that the carousel moves.
void BuildGunFigureTemplate(Builder& b, engine::Transform& parent, GunCarousel& guns) {
    SceneObject& figure = b.Node("GunTemplate", parent, {0.5f, 0.5f}, {0, 0}, kGunFigure);
    auto& gun = figure.AddComponent<UIGun_Pistol>();
    // An empty node as large as the figure; nothing is put in it here.
    gun.gunContainer =
        b.Node("GunContainer", figure.GetTransform(), {0.5f, 0.5f}, {0, 0}, kGunFigure);
    SceneObject& badge =
        b.Node("LevelBadge", figure.GetTransform(), {0.0f, 1.0f}, {40, -20}, {110, 110});
    b.Picture(badge, "badge_level");
    gun.Level = &b.Label(b.Node("Level", badge.GetTransform(), {0.5f, 0.5f}, {0, 0}, {110, 110}),
                         kSmallText, ui::TextAnchor::MiddleCenter);
    SceneObject& marker =
        b.Node("UpgradeNotification", figure.GetTransform(), {1.0f, 0.5f}, {-30, 50}, {90, 90});
    b.Picture(marker, "upgrade_indicator");
    gun.UpgradeNotification = marker.GetComponent<ui::RectTransform>();
    // The template itself must not appear on the screen, so it is switched off once its parts are
    // in place.
    figure.SetActive(false);
    guns.GunTemplate = figure;
}

void BuildWeaponPanel(Builder& b, engine::Transform& root, UpgradeView& view) {
    SceneObject& panel = b.Node("WeaponPanel", root, {0.5f, 1.0f}, {0, -1530}, {1360, 860});
    b.Picture(panel, "panel", false, false);
    engine::Transform& t = panel.GetTransform();
    SceneObject& header = b.Node("Header", t, {0.5f, 1.0f}, {0, -10}, {900, 130});
    b.Picture(header, "panel_header", false, false);
    view.WeaponName =
        &b.Label(b.Node("WeaponName", header.GetTransform(), {0.5f, 0.5f}, {0, 4}, {860, 110}),
                 kBigText, ui::TextAnchor::MiddleCenter);
    // Tall enough for the centred gun's bobbing upgrade marker.
    SceneObject& row = b.Node("GunCarousel", t, {0.5f, 1.0f}, {0, -320}, {1360, 400});
    // A fully clear image draws nothing but gives the row a surface for drags, as in the character
    // row.
    row.AddComponent<ui::Image>().color = Color::Clear();
    // Cuts off guns further along the row at the card's edges. The character row needs no mask
    // because it is as wide as the screen.
    row.AddComponent<ui::RectMask>();
    SceneObject& container =
        b.Node("Container", row.GetTransform(), {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& carousel = row.AddComponent<Carousel>();
    carousel.SetContent(container.GetComponent<ui::RectTransform>());
    carousel.SetVertical(false);
    auto& guns = row.AddComponent<GunCarousel>();
    guns.Container = container.GetComponent<ui::RectTransform>();
    guns.Separation = kGunSeparation;
    guns.MaxDistForZoom = kGunSeparation;
    BuildGunFigureTemplate(b, row.GetTransform(), guns);
    view.GunCarousel = &guns;
    view.PrevWeaponImage = &b.Arrow(
        b.Node("PrevWeaponImage", t, {0.0f, 1.0f}, {90, -320}, {130, 130}), "icon_arrow_left");
    view.NextWeaponImage = &b.Arrow(
        b.Node("NextWeaponImage", t, {1.0f, 1.0f}, {-90, -320}, {130, 130}), "icon_arrow_right");
    SceneObject& fx = b.Node("NewWeaponFX", t, {0.5f, 1.0f}, {300, -170}, {190, 100});
    b.Picture(fx, "badge_new");
    view.NewWeaponFX = fx;
    // Stats: shots and power side by side on a dark strip, where white text and the
    // green gain read clearly off the white card; each icon hangs on its text, so hiding
    // the text hides the icon too. A locked gun's unlock stage takes the same strip.
    b.Picture(b.Node("StatsStrip", t, {0.5f, 1.0f}, {0, -545}, {1240, 110}), "progress_bar_back",
              false, false);
    // The text spans -470 to -30 from the panel's centre and its icon reaches out to -565, inside
    // the strip's left end at -620. The power icon begins at 75, so a gap stays between the two
    // stats.
    SceneObject& shots = b.Node("TotalShotsInfo", t, {0.5f, 1.0f}, {-250, -545}, {440, 90});
    view.TotalShotsInfo = &b.Label(shots, kText, ui::TextAnchor::MiddleLeft);
    b.Picture(b.Node("Icon", shots.GetTransform(), {0.0f, 0.5f}, {-55, 0}, {80, 80}), "icon_shots");
    SceneObject& power = b.Node("WeaponPowerInfo", t, {0.5f, 1.0f}, {400, -545}, {460, 90});
    view.WeaponPowerInfo = &b.Label(power, kText, ui::TextAnchor::MiddleLeft);
    b.Picture(b.Node("Icon", power.GetTransform(), {0.0f, 0.5f}, {-55, 0}, {80, 80}), "icon_power");
    view.WeaponDescription =
        &b.Label(b.Node("WeaponDescription", t, {0.5f, 1.0f}, {0, -640}, {1200, 80}), kSmallText,
                 ui::TextAnchor::MiddleCenter, kInk, true);
    SceneObject& unlock = b.Node("UnlocksAtStageText", t, {0.5f, 1.0f}, {0, -545}, {1200, 100});
    view.UnlocksAtStageText = &b.Label(unlock, kBigText, ui::TextAnchor::MiddleCenter);
    view.WeaponUpgradeTitle =
        &b.Label(b.Node("WeaponUpgradeTitle", t, {0.0f, 0.0f}, {330, 95}, {520, 90}), kText,
                 ui::TextAnchor::MiddleCenter, kInk);
    view.WeaponUpgradeTitle->SetText("Upgrade power");
    view.WeaponUpgradeTitle->SetTerm("upgrade_screen_weapon_upgrade_title");
    // No marker is asked for here: the weapon's upgrade marker is the UpgradeNotification on the
    // gun figure.
    b.PriceButton(b.Node("BuyWeaponUpgradeButton", t, {1.0f, 0.0f}, {-340, 95}, {560, 150}),
                  "button_green", view.WeaponUpgradeCost, nullptr);
}

// A tile: icon, what the number is (its caption), the number, and its price button.
void BuildUpgradePanel(Builder& b, engine::Transform& root, float x, const char* name,
                       const char* buttonName, const std::string& icon, const char* caption,
                       const char* captionTerm, engine::Handle<ui::Text>& value,
                       engine::Handle<ui::Text>& cost, engine::Handle<SceneObject>& marker) {
    // The two tiles differ only in x and in the arguments. Value, cost and marker come back
    // through the reference parameters, while the button is found later by buttonName, which must
    // therefore match the view's table.
    SceneObject& panel = b.Node(name, root, {0.5f, 1.0f}, {x, -2150}, {660, 330});
    b.Picture(panel, "panel_dark", false, false);
    engine::Transform& t = panel.GetTransform();
    b.Picture(b.Node("Icon", t, {0.0f, 1.0f}, {110, -110}, {110, 110}), icon);
    ui::Text& label = b.Label(b.Node("Caption", t, {0.0f, 1.0f}, {400, -55}, {420, 60}), kSmallText,
                              ui::TextAnchor::MiddleLeft, kCaption);
    label.SetText(caption);
    label.SetTerm(captionTerm);
    value = &b.Label(b.Node("Value", t, {0.0f, 1.0f}, {400, -125}, {420, 90}), kBigText,
                     ui::TextAnchor::MiddleLeft);
    b.PriceButton(b.Node(buttonName, t, {0.5f, 0.0f}, {0, 90}, {560, 150}), "button_orange", cost,
                  &marker);
}

void BuildPlayArea(Builder& b, engine::Transform& root, UpgradeView& view) {
    // The mode row has its own band between the tiles and Play, wide enough for all
    // three modes, so a far-on player's full row is never squeezed.
    SceneObject& modes = b.Node("GameModesPanel", root, {0.5f, 0.0f}, {0, 500}, {1300, 150});
    b.Picture(modes, "panel_dark", false, false);
    view.GameModesPanel = modes;
    // One group is shared by all three slots, so the modes act as a single choice and not as three
    // separate switches.
    auto& group = modes.AddComponent<ui::ToggleGroup>();
    // The order ties names to icons by index, and the first entry is the one that starts switched
    // on.
    const char* names[] = {"GameModeRegularToggle", "GameModeEndlessToggle",
                           "GameModeChallengesToggle"};
    const char* icons[] = {"icon_play", "icon_mode_endless", "icon_mode_challenge"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at -420, 0 and 420. With a width of 380 this leaves gaps of 40 and puts
        // the outer edges at 610, inside the panel's half width of 650.
        SceneObject& o = b.Node(names[i], modes.GetTransform(), {0.5f, 0.5f},
                                {-420.0f + 420.0f * static_cast<float>(i), 0}, {380, 130});
        ui::Image& back = b.Picture(o, "toggle_off", true, false);
        // The "on" face is a child that covers the "off" face and takes no raycasts, so presses
        // still reach the face behind. The icon is added after it and stays visible in both
        // states.
        SceneObject& on = b.Node("On", o.GetTransform(), {0.5f, 0.5f}, {0, 0}, {380, 130});
        ui::Image& onImage = b.Picture(on, "toggle_on", false, false);
        b.Picture(b.Node("Icon", o.GetTransform(), {0.5f, 0.5f}, {0, 0}, {100, 100}), icons[i]);
        auto& slot = o.AddComponent<PressableSlot>();
        slot.kind = PressableSlot::Kind::Toggle;
        slot.target = back;
        slot.onGraphic = onImage;
        slot.group = group;
        slot.isOn = i == 0;
    }
    SceneObject& play = b.Node("PlayButton", root, {0.5f, 0.0f}, {0, 200}, {900, 240});
    b.Press(play, "button_green");
    view.StageText =
        &b.Label(b.Node("StageText", play.GetTransform(), {0.5f, 0.5f}, {0, 10}, {860, 200}),
                 kTitleText, ui::TextAnchor::MiddleCenter);
    // Uses the same centre as the modes panel, so it takes the place of the mode row and the two
    // should not be shown together.
    view.GameModeEmergencyText =
        &b.Label(b.Node("GameModeEmergencyText", root, {0.5f, 0.0f}, {0, 500}, {1300, 120}),
                 kBigText, ui::TextAnchor::MiddleCenter, Color::FromBytes(0xff, 0x5a, 0x5a));
    // Has the same position and size as the character panel and is built later, so it is drawn
    // over the characters. Its picture takes no raycasts, which lets drags through to the carousel
    // below.
    SceneObject& overlay = b.Node("EmergencyOverlay", root, {0.5f, 1.0f}, {0, -660}, {1440, 840});
    b.Picture(overlay, "icon_mode_emergency");
    view.EmergencyOverlay = overlay;
    SceneObject& left = b.Node("EmergencyLeft", root, {0.0f, 1.0f}, {110, -490}, {120, 120});
    b.Picture(left, "icon_mode_emergency");
    view.EmergencyLeft = left;
    SceneObject& right = b.Node("EmergencyRight", root, {1.0f, 1.0f}, {-110, -490}, {120, 120});
    b.Picture(right, "icon_mode_emergency");
    view.EmergencyRight = right;
    // The emergency elements start hidden, and the view holds handles to all four so that they can
    // be switched on when needed.
    view.GameModeEmergencyText->GetObject().SetActive(false);
    overlay.SetActive(false);
    left.SetActive(false);
    right.SetActive(false);
}

// Built last so that, wherever it is moved, it starts hidden and on top.
void BuildToast(Builder& b, engine::Transform& root, UpgradeView& view) {
    SceneObject& o = b.Node("NotEnoughCoinsToast", root, {0.5f, 0.5f}, {0, 0}, {640, 110});
    b.Picture(o, "panel_dark", false, false);
    Toast& toast = o.AddComponent<Toast>();
    toast.offset = kToastOverButton;
    toast.fade = &o.AddComponent<ui::CanvasGroup>();
    // The toast appears over the price button that was pressed. Without this it would catch
    // further presses on that button while it is showing.
    toast.fade->blocksRaycasts = false;
    toast.message = &b.Label(b.Node("Message", o.GetTransform(), {0.5f, 0.5f}, {0, 4}, {600, 90}),
                             kText, ui::TextAnchor::MiddleCenter, kUnaffordablePrice);
    // The message has no text yet; only its place and its colour are set here.
    view.NotEnoughCoinsToast = &toast;
    o.SetActive(false);
}

}  // namespace

void BuildUpgradeView(engine::SceneObject& root) {
    engine::Scene& scene = root.GetScene();
    Builder b(scene);
    root.AddComponent<ui::Canvas>();
    root.AddComponent<ui::CanvasScaler>();
    root.AddComponent<ui::GraphicRaycaster>();
    // Reuses a RectTransform that the root already has instead of adding a second one. The size
    // set below is the reference that all positions in the sections assume.
    auto& rect = root.GetOrAddComponent<ui::RectTransform>();
    rect.sizeDelta = {1440, 2960};
    // Added before the sections because they write their handles into it. The tree has no slots at
    // this point, so the controls can only come from an Awake that runs on a finished copy.
    UpgradeView& view = root.AddComponent<UpgradeView>();
    engine::Transform& t = root.GetTransform();
    // Built first, so everything else is drawn over it.
    SceneObject& background = b.Node("Background", t, {0.5f, 0.5f}, {0, 0}, {1440, 2960});
    b.Picture(background, "menu_background_dash", false, false);
    BuildCurrencies(b, t, view);
    BuildCharacterPanel(b, t, view);
    BuildWeaponPanel(b, t, view);
    // With centres at -345 and 345 and a width of 660, the tiles leave 30 between them and 45 to
    // each side of the 1440 wide screen.
    BuildUpgradePanel(b, t, -345, "WallPanel", "BuyWallUpgradeButton", "icon_wall", "Wall health",
                      "upgrade_screen_wall_caption", view.WallPower, view.WallUpgradeCost,
                      view.UpgradeWallIndicator);
    BuildUpgradePanel(b, t, 345, "BulletsPanel", "BulletsBuyUpgradeButton", "icon_shots",
                      "Extra shots", "upgrade_screen_bullets_caption", view.BulletsPower,
                      view.BulletsUpgradeCost, view.UpgradeBulletsIndicator);
    BuildPlayArea(b, t, view);
    BuildToast(b, t, view);
}

}  // namespace Ombrel::UI
