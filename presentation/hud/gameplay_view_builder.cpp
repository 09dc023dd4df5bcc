// gameplay_view_builder.cpp -- the HUD's objects: top bar (currencies, waves, pause),
// the speaking character's message, the bottom bar (backups, wall, power, recall) and
// the splatter overlay.
#include "presentation/hud/gameplay_view_builder.h"

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/shadow.h"
#include "presentation/hud/backup_ui.h"
#include "presentation/hud/booster_ui_elem.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI::Gameplay {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

// Reference-screen layout (pixels, y up from each anchor).
constexpr float kTopBarHeight = 220.0f;
// The bar is placed half its height (165) above the screen's bottom edge, so its lower side rests
// on that edge.
constexpr float kBottomBarHeight = 330.0f;
constexpr float kRoundButton = 150.0f;
constexpr float kBigText = 64.0f;
constexpr float kSmallText = 48.0f;
// A word under the wall and power numbers, so a new player knows what they count.
constexpr float kCaptionText = 34.0f;
constexpr float kCaptionDrop = 78.0f;  // from the number's middle to the caption's
// Used for the outlines and for the message text. Its channels add up to about 0.57, under the
// limit in Label, so text in this colour gets no outline of its own.
const Color kInk = Color::FromBytes(0x2b, 0x26, 0x40);
const Color kTextColor = Color::White();
const Color kDamageColor = Color::FromBytes(0xff, 0x5a, 0x5a);

// The widget kit's nodes and pictures, with the HUD's own labels and round buttons.
class HudBuilder {
public:
    HudBuilder(engine::Scene& scene) : _kit(scene) {}

    SceneObject& Node(const char* name, engine::Transform& parent, Vector2 anchor, Vector2 position,
                      Vector2 size) {
        return _kit.Node(name, parent, anchor, position, size);
    }

    // Pictures ignore presses unless asked otherwise, so decoration does not block what lies
    // beneath it.
    ui::Image& Picture(SceneObject& o, const std::string& art, bool raycast = false) {
        return _kit.Picture(o, art, raycast);
    }

    // Light texts get a dark outline so they read over any art.
    ui::Text& Label(SceneObject& o, float fontSize, ui::TextAnchor alignment,
                    Color color = kTextColor) {
        // Every HUD text passes through here; callers change the returned text where they need
        // something else, as the message does with wrapping.
        auto& text = o.AddComponent<ui::Text>();
        text.fontSize = fontSize;
        text.bold = true;
        text.alignment = alignment;
        text.wrap = false;
        text.color = color;
        text.raycastTarget = false;  // a label over the board must not eat the aiming press
        // The sum of the channels stands for brightness: white gives 3.0 and the damage red about
        // 1.71, so both get the outline, while the ink at 0.57 does not. Alpha plays no part, so a
        // text hidden by alpha later still has its outline.
        if (color.r + color.g + color.b > 1.5f) {
            auto& outline = o.AddComponent<ui::Outline>();
            outline.effectColor = kInk;
            outline.effectDistance = {4.0f, -4.0f};
        }
        return text;
    }

    // The face takes the presses and is the button's target graphic; the glyph on top lets them
    // through. `o` must come from Node or otherwise have a RectTransform, since its size is read
    // unchecked.
    ui::Button& RoundButton(SceneObject& o, const std::string& face, const std::string& icon) {
        ui::Image& back = Picture(o, face, true);
        auto& button = o.AddComponent<ui::Button>();
        button.targetGraphic = back;
        const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
        // BuildBackupUI finds this child by the name "Icon", so renaming it would leave a backup
        // slot without its picture handle. The glyph is 60% of the button: 90 on a 150 button, 72
        // on a 120 one.
        SceneObject& glyph = Node("Icon", o.GetTransform(), {0.5f, 0.5f}, {0, 6}, size * 0.6f);
        Picture(glyph, icon);
        return button;
    }

    PopupKit::Builder _kit;
};

// Builds the bar and what hangs just below it, storing in the view the handles the match will
// need. Both the wave panel and the stage counter are made, whatever the mode; the match chooses
// between them later.
void BuildTopBar(HudBuilder& b, engine::Transform& root, GameplayView& view, int wavePips) {
    SceneObject& bar =
        b.Node("TopBar", root, {0.5f, 1.0f}, {0, -kTopBarHeight / 2}, {1440, kTopBarHeight});
    b.Picture(bar, "hud_top_bar");

    // Currencies: coins over orbs, at the left; the coins are the money button.
    SceneObject& money =
        b.Node("GetMoneyButton", bar.GetTransform(), {0.5f, 0.5f}, {-560, 40}, {300, 90});
    // An invisible image that gives the button its 300 by 90 press area. The coin and the number
    // ignore presses, so without it nothing here would catch one.
    auto& moneyHit = money.AddComponent<ui::Image>();
    moneyHit.color = Color::Clear();
    moneyHit.raycastTarget = true;
    view.getMoneyButton = money.AddComponent<ui::Button>();
    b.Picture(b.Node("CoinIcon", money.GetTransform(), {0.0f, 0.5f}, {40, 0}, {80, 80}),
              "icon_coin");
    view.moneyText =
        b.Label(b.Node("MoneyText", money.GetTransform(), {0.0f, 0.5f}, {200, 0}, {220, 80}),
                kBigText, ui::TextAnchor::MiddleLeft);
    // Laid out like the coins, but with no button and no press area: the orbs are only shown.
    SceneObject& orbs = b.Node("Orbs", bar.GetTransform(), {0.5f, 0.5f}, {-560, -45}, {300, 80});
    b.Picture(b.Node("OrbIcon", orbs.GetTransform(), {0.0f, 0.5f}, {40, 0}, {68, 68}), "icon_orb");
    view.orbsText =
        b.Label(b.Node("OrbsText", orbs.GetTransform(), {0.0f, 0.5f}, {200, 0}, {220, 70}),
                kSmallText, ui::TextAnchor::MiddleLeft);

    // Regular and emergency: stage badges around the wave pips.
    SceneObject& wavePanel =
        b.Node("WavePanel", bar.GetTransform(), {0.5f, 0.5f}, {0, 0}, {700, 160});
    // Shares the middle of the bar with the endless stage counter below, so only one of the two
    // should be active. This one starts shown.
    view.wavePanel = wavePanel;
    SceneObject& current =
        b.Node("CurrentStage", wavePanel.GetTransform(), {0.0f, 0.5f}, {55, 0}, {110, 110});
    b.Picture(current, "badge_level");
    view.currentStageText =
        b.Label(b.Node("Text", current.GetTransform(), {0.5f, 0.5f}, {0, 0}, {110, 110}),
                kSmallText, ui::TextAnchor::MiddleCenter);
    SceneObject& next =
        b.Node("NextStage", wavePanel.GetTransform(), {1.0f, 0.5f}, {-55, 0}, {110, 110});
    b.Picture(next, "badge_level");
    view.nextStageText =
        b.Label(b.Node("Text", next.GetTransform(), {0.5f, 0.5f}, {0, 0}, {110, 110}), kSmallText,
                ui::TextAnchor::MiddleCenter);
    SceneObject& pips =
        b.Node("WaveBar", wavePanel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {480, 60});
    auto& row = pips.AddComponent<ui::HorizontalLayoutGroup>();
    row.childAlignment = ui::TextAnchor::MiddleCenter;
    auto& waveBar = pips.AddComponent<WaveProgressBar>();
    // The same 480 as the row's own width above; change both together.
    waveBar.fitWidth = 480.0f;
    // The row takes its spacing from the wave bar, so the layout and the bar's own figure start
    // out equal.
    row.spacing = waveBar.pipSpacing;
    // Pips are stored in the order they are created, left to right in the row, each in the colour
    // for no progress. A count of zero leaves the list empty.
    for (int i = 0; i < wavePips; ++i) {
        SceneObject& pip = b.Node("Pip", pips.GetTransform(), {0.5f, 0.5f}, {0, 0}, {30, 30});
        ui::Image& image = b.Picture(pip, "wave_pip");
        image.color = waveBar._noProgressColor;
        waveBar._progressImages.emplace_back(&image);
    }
    view.currentWaveBar = waveBar;

    // Endless and challenge: a stage counter instead.
    SceneObject& level =
        b.Node("EndlessLevel", bar.GetTransform(), {0.5f, 0.5f}, {0, 0}, {520, 100});
    ui::Text& levelText = b.Label(level, kBigText, ui::TextAnchor::MiddleCenter);
    levelText.SetText("STAGE {[LEVEL_NUMBER]}");  // designer text; the term's translation wins
    levelText.SetTerm("ingame_level");
    view.endlessLevel = levelText;
    // Hidden at first, since it would cover the wave panel.
    level.SetActive(false);

    SceneObject& pause = b.Node("PauseButton", bar.GetTransform(), {0.5f, 0.5f}, {610, 0},
                                {kRoundButton, kRoundButton});
    view.pauseButton = b.RoundButton(pause, "button_round_blue", "icon_pause");

    // A child of the root rather than the bar. Its centre is 270 below the screen's top and it is
    // 80 high, so it starts at 230, ten below the bar.
    SceneObject& shots =
        b.Node("ChallengeShots", root, {0.5f, 1.0f}, {0, -kTopBarHeight - 50}, {500, 80});
    view.challengesShotsText = b.Label(shots, kBigText, ui::TextAnchor::MiddleCenter);
    shots.SetActive(false);

    // Anchored to the left edge: centred at 280 with a width of 480, the row begins 40 in from the
    // side. Its top is also ten below the bar.
    SceneObject& boosters =
        b.Node("Boosters", root, {0.0f, 1.0f}, {280, -kTopBarHeight - 70}, {480, 120});
    auto& boosterRow = boosters.AddComponent<ui::HorizontalLayoutGroup>();
    boosterRow.spacing = 12.0f;
    boosterRow.childAlignment = ui::TextAnchor::MiddleLeft;
    view.BoostersContainer = boosters.GetComponent<ui::RectTransform>();
    // The item the match copies per active booster: icon, then the closing ring over it.
    SceneObject& item = b.Node("Booster", boosters.GetTransform(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    // BoosterUIElem remaps its two handles when copied, so both images have to lie inside this
    // item: the icon is on the item itself and the ring is its child.
    auto& elem = item.AddComponent<BoosterUIElem>();
    elem.Icon = b.Picture(item, "icon_booster_gold");
    SceneObject& ring = b.Node("Remaining", item.GetTransform(), {0.5f, 0.5f}, {0, 0}, {112, 112});
    ui::Image& mask = b.Picture(ring, "wheel_wedge");
    // Partly transparent, so the icon stays visible under the shaded part.
    mask.color = Color(0.08f, 0.06f, 0.16f, 0.68f);
    // A radial fill starting at the top. Amount 0 shows no shade, which is a booster with all its
    // time left; the amount grows towards 1 as the time is used up.
    mask.type = ui::ImageType::Filled;
    mask.fillMethod = ui::FillMethod::Radial360;
    mask.fillOrigin = ui::FillOrigin::Top;
    mask.fillAmount = 0.0f;
    elem.RemainingMask = mask;
    // The template stays hidden and is there only to be copied.
    item.SetActive(false);
}

// Builds two separate pop-ups, the speaking character's message and the new-stage banner. Both
// start hidden and hang from the root, so either can be shown without the other.
void BuildMessage(HudBuilder& b, engine::Transform& root, GameplayView& view) {
    SceneObject& panel =
        b.Node("IngameMessage", root, {0.5f, 1.0f}, {0, -kTopBarHeight - 200}, {1300, 260});
    view.ingameMessage = panel;
    b.Picture(b.Node("Bubble", panel.GetTransform(), {0.5f, 0.5f}, {110, 0}, {900, 240}),
              "hud_message_bubble");
    // All portraits share one place at the left of the bubble and are left active inside the
    // hidden panel, so whoever opens the message must leave just the speaker's on, or they
    // overlap.
    auto portrait = [&](const char* name, const char* art) {
        SceneObject& p = b.Node(name, panel.GetTransform(), {0.5f, 0.5f}, {-480, 0}, {220, 220});
        b.Picture(p, art);
        return engine::Handle<SceneObject>(p);
    };
    view.ingameMessageDash = portrait("Dash", "portrait_dash");
    view.ingameMessageKripp = portrait("Kripp", "portrait_kripp");
    view.ingameMessageTrix = portrait("Trix", "portrait_trix");
    ui::Text& text =
        b.Label(b.Node("Text", panel.GetTransform(), {0.5f, 0.5f}, {120, 10}, {800, 180}),
                kSmallText, ui::TextAnchor::MiddleCenter, kInk);
    // Label turns wrapping off; a message has to break into lines to stay within its 800-wide box.
    text.wrap = true;
    view.ingameMessageText = text;
    panel.SetActive(false);

    SceneObject& banner = b.Node("EndlessNewLevel", root, {0.5f, 0.5f}, {0, 300}, {900, 200});
    b.Picture(banner, "panel_header_gold");
    ui::Text& bannerText =
        b.Label(b.Node("Text", banner.GetTransform(), {0.5f, 0.5f}, {0, 0}, {860, 180}), kBigText,
                ui::TextAnchor::MiddleCenter);
    bannerText.SetText("NEW STAGE!");
    bannerText.SetTerm("ingame_new_level");
    view.endlessNewLevel = banner;
    banner.SetActive(false);
}

// Centred under an icon-and-number pair, inside the bar.
void Caption(HudBuilder& b, SceneObject& bar, const char* name, float x, float y, const char* term,
             const char* text) {
    // With the bar's row at -20 the caption's middle is at -98 and its lower edge at -122, inside
    // the bar, which ends at -165.
    ui::Text& caption =
        b.Label(b.Node(name, bar.GetTransform(), {0.5f, 0.5f}, {x, y - kCaptionDrop}, {300, 48}),
                kCaptionText, ui::TextAnchor::MiddleCenter);
    caption.SetText(text);  // designer text; the term's translation wins
    caption.SetTerm(term);
}

// Fills the bar from one shared row height: a backup slot at either end, with the wall, the power
// and the recall button between them.
void BuildBottomBar(HudBuilder& b, engine::Transform& root, GameplayView& view) {
    SceneObject& bar = b.Node("BottomBar", root, {0.5f, 0.0f}, {0, kBottomBarHeight / 2},
                              {1440, kBottomBarHeight});
    // A little below the bar's middle, which leaves room above the wall number for the damage
    // text.
    const float y = -20.0f;

    SceneObject& rockets = b.Node("Rockets", bar.GetTransform(), {0.5f, 0.5f}, {-570, y},
                                  {kRoundButton, kRoundButton});
    b.RoundButton(rockets, "button_round_red", "icon_powerup_rockets");
    view.Rockets = rockets;
    // Has to follow RoundButton, which adds the Button and the "Icon" child that this call looks
    // up. The slot is left of centre, so its panel leans right; the bomber's leans left.
    BuildBackupUI(rockets);
    SceneObject& bomber =
        b.Node("Bomber", bar.GetTransform(), {0.5f, 0.5f}, {570, y}, {kRoundButton, kRoundButton});
    b.RoundButton(bomber, "button_round_grey", "icon_powerup_bomber");
    view.Bomber = bomber;
    BuildBackupUI(bomber);

    b.Picture(b.Node("WallIcon", bar.GetTransform(), {0.5f, 0.5f}, {-330, y}, {90, 90}),
              "icon_wall");
    SceneObject& wallText =
        b.Node("WallHealth", bar.GetTransform(), {0.5f, 0.5f}, {-200, y}, {160, 80});
    view.wallHealthText = b.Label(wallText, kBigText, ui::TextAnchor::MiddleLeft);
    Caption(b, bar, "WallCaption", -255, y, "ingame_wall_label", "WALL");
    // Sits 90 above the wall's number, at 70 in the bar, so the pop-up does not cover the health
    // it refers to.
    SceneObject& damage =
        b.Node("WallDamage", bar.GetTransform(), {0.5f, 0.5f}, {-200, y + 90}, {200, 80});
    ui::Text& damageText = b.Label(damage, kBigText, ui::TextAnchor::MiddleCenter, kDamageColor);
    damageText.color.a = 0.0f;  // shown by the damage pop-up only
    view.wallDamageText = damageText;
    // Set here as well as in GameplayView::Awake, which can find it only if the damage text was
    // already assigned when it ran.
    view.wallDamageTransform = damage.GetComponent<ui::RectTransform>();

    SceneObject& powerIcon =
        b.Node("AttackPowerIcon", bar.GetTransform(), {0.5f, 0.5f}, {20, y}, {90, 90});
    view.attackPowerImage = b.Picture(powerIcon, "icon_power");
    view.attackPowerText =
        b.Label(b.Node("AttackPower", bar.GetTransform(), {0.5f, 0.5f}, {160, y}, {180, 80}),
                kBigText, ui::TextAnchor::MiddleLeft);
    Caption(b, bar, "AttackPowerCaption", 105, y, "ingame_power_label", "POWER");

    // The view calls this button destroyActiveBallsButton; the object's name and its icon speak of
    // a recall.
    SceneObject& recall =
        b.Node("RecallBullets", bar.GetTransform(), {0.5f, 0.5f}, {380, y}, {120, 120});
    view.destroyActiveBallsButton = b.RoundButton(recall, "button_round_grey", "icon_recall");
}

void BuildSplatter(HudBuilder& b, engine::Transform& root, GameplayView& view) {
    SceneObject& overlay = b.Node("SplatterGoo", root, {0.5f, 0.5f}, {0, 0}, {1440, 2960});
    // Stretching makes the overlay follow the root's size instead of the figures given above. The
    // blobs keep their own sizes and their offsets from its centre.
    overlay.GetComponent<ui::RectTransform>()->StretchToParent();
    struct Blob {
        const char* art;
        Vector2 at;
        float size;
        float alpha;
    };
    for (const Blob& blob : {Blob{"fx_splatter_1", {-420, 700}, 700, 0.55f},
                             Blob{"fx_splatter_2", {450, -200}, 800, 0.45f},
                             Blob{"fx_splatter_3", {-300, -900}, 600, 0.5f}}) {
        ui::Image& image = b.Picture(
            b.Node("Goo", overlay.GetTransform(), {0.5f, 0.5f}, blob.at, {blob.size, blob.size}),
            blob.art);
        // These alphas last: ShowSplatterGoo replaces only red, green and blue, so each blob keeps
        // its own strength under any tint.
        image.color.a = blob.alpha;
    }
    view.splatterGooEffect = overlay;
    // GameplayView's splatter routine switches the overlay on and, after its wait, off again.
    overlay.SetActive(false);
}

}  // namespace

// Makes the root with its canvas and an empty GameplayView, then lets four builders add their
// objects and fill in the view's handles. The returned reference is to a component of the new
// root, so it lasts only as long as that object.
GameplayView& BuildGameplayView(engine::Scene& scene, const GameplayViewOptions& options) {
    HudBuilder b(scene);
    SceneObject& root = scene.CreateObject("GameplayView", options.parent);
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.worldCamera = options.worldCamera;
    canvas.sortingOrder = options.sortingOrder;
    root.AddComponent<ui::CanvasScaler>();
    root.AddComponent<ui::GraphicRaycaster>();
    // Added before the parts are built because each of them writes into it. Its Awake must
    // therefore cope with handles that are still empty.
    GameplayView& view = root.AddComponent<GameplayView>();

    engine::Transform& t = root.GetTransform();
    // None of the four builders reads a handle set by another, so each can be changed on its own.
    BuildSplatter(b, t, view);
    BuildTopBar(b, t, view, options.wavePips);
    BuildMessage(b, t, view);
    BuildBottomBar(b, t, view);
    return view;
}

}  // namespace Ombrel::UI::Gameplay
