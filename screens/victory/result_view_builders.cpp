// result_view_builders.cpp -- layouts of the victory and failure screens: a ribbon title,
// the stage's takings on a dark panel, and the buttons in one column at the bottom.
#include "screens/victory/result_view_builders.h"

#include <memory>

#include "engine/scene/scene_object.h"
#include "presentation/widgets/ui_kit.h"
#include "screens/victory/fail_view.h"
#include "screens/victory/victory_view.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// Shared by both result screens, so they sit at the same depth against other screens.
constexpr int kSortingOrder = 30;
constexpr Vector2 kWideButton{1000.0f, 230.0f};
constexpr float kButtonText = 80.0f;
constexpr float kTitleText = 110.0f;
constexpr float kAmountText = 96.0f;
// Nearly opaque: the board's numbers must not read through between the buttons.
const Color kBackdrop{0.05f, 0.03f, 0.12f, 0.96f};

// `label`, when given, receives the button's text.
ui::Button& WideButton(PopupKit::Builder& b, SceneObject& parent, const char* name, float y,
                       const char* face, const char* icon, const char* term, const char* text,
                       engine::Handle<ui::Text>* label = nullptr) {
    // Anchored to the middle of the parent's bottom edge, so y is a height above that edge.
    // Buttons are 230 tall and callers space them 280 apart, which leaves 50 between neighbours.
    SceneObject& o = b.Node(name, parent.GetTransform(), {0.5f, 0.0f}, {0, y}, kWideButton);
    ui::Button& button = b.Button(o, face, icon);
    // An empty icon name means no icon, and the text then stays centred; otherwise it moves 60 to
    // the right to make room. The name must not be null, since its first character is read. The
    // text box is 1000 - 260 = 740 wide and 230 - 40 = 190 tall.
    ui::Text& shown =
        b.Label(b.Node("Text", o.GetTransform(), {0.5f, 0.5f}, {icon[0] ? 60.0f : 0.0f, 8},
                       {kWideButton.x - 260, kWideButton.y - 40}),
                kButtonText, term, text);
    if (label)
        *label = shown;
    return button;
}

// An icon and a number side by side; returns the number.
ui::Text& Amount(PopupKit::Builder& b, SceneObject& parent, const char* name, Vector2 at,
                 const char* icon) {
    // Taking positions as centres, the icon covers 10 to 150 of the 560-wide row and the number
    // 160 to 540, so the two do not overlap.
    SceneObject& row = b.Node(name, parent.GetTransform(), {0.5f, 0.5f}, at, {560, 160});
    b.Picture(b.Node("Icon", row.GetTransform(), {0.0f, 0.5f}, {80, 0}, {140, 140}), icon);
    ui::Text& amount =
        b.Label(b.Node("Amount", row.GetTransform(), {0.0f, 0.5f}, {350, 0}, {380, 150}),
                kAmountText, "", "0");
    // Left alignment keeps the number beside its icon however many digits it has.
    amount.alignment = ui::TextAnchor::MiddleLeft;
    return amount;
}

// Hangs the title band from the top edge and returns it, so the caller can place its titles
// inside.
SceneObject& Ribbon(PopupKit::Builder& b, SceneObject& root, const char* art) {
    SceneObject& header =
        b.Node("Header", root.GetTransform(), {0.5f, 1.0f}, {0, -330}, {1300, 260});
    // The art is stretched to the full 1300 x 260 band instead of keeping its own proportions.
    b.Picture(header, art).preserveAspect = false;
    return header;
}

}  // namespace

// The root must already carry a VictoryView, which is dereferenced unchecked. Each part that
// changes at run time is stored in the view as it is built; fixed parts such as the title and the
// backdrop are not.
void BuildVictoryView(SceneObject& root) {
    auto& view = *root.GetComponent<VictoryView>();
    PopupKit::Builder b(root.GetScene());
    b.MakeScreen(root, kSortingOrder);
    b.Block(b.Stretched("Backdrop", root.GetTransform()), kBackdrop);

    SceneObject& header = Ribbon(b, root, "panel_header_gold");
    b.Label(b.Node("Title", header.GetTransform(), {0.5f, 0.5f}, {0, 14}, {1100, 200}), kTitleText,
            "Victory/title", "VICTORY!");

    // The character cheers where the placeholder stands.
    SceneObject& spot =
        b.Node("CharacterSpot", root.GetTransform(), {0.5f, 0.5f}, {0, 560}, {640, 800});
    SceneObject& placeholder =
        b.Node("GameCharacterAnimator", spot.GetTransform(), {0.5f, 0.5f}, {0, 0}, {640, 800});
    b.Picture(placeholder, "char_dash_victory");
    view.GameCharacterAnimator = placeholder;
    // A child of the placeholder and not of the spot, so the weapon moves and hides together with
    // the character.
    view.CharacterWeapon = &b.Picture(
        b.Node("CharacterWeapon", placeholder.GetTransform(), {0.5f, 0.5f}, {250, -10}, {300, 167}),
        "gun_submachine_ui");

    SceneObject& takings =
        b.Node("Takings", root.GetTransform(), {0.5f, 0.5f}, {0, -330}, {1240, 760});
    b.Picture(takings, "panel_dark").preserveAspect = false;
    view.MoneyRewardIcon = &b.Picture(
        b.Node("MoneyRewardIcon", takings.GetTransform(), {0.5f, 1.0f}, {-440, -110}, {150, 150}),
        "icon_coins_medium");
    ui::Text& caption = b.Label(
        b.Node("MoneyRewardText", takings.GetTransform(), {0.5f, 1.0f}, {90, -110}, {860, 130}),
        64.0f, "Victory/stage_reward", "Stage reward");
    caption.alignment = ui::TextAnchor::MiddleLeft;
    view.MoneyRewardText = caption;
    // Each amount starts as "0" and the view keeps its number text. With positions as centres the
    // rows cover -580 to -20 and 50 to 610, inside the 1240-wide panel.
    view.coinsText = Amount(b, takings, "Coins", {-300, 60}, "icon_coin");
    view.orbsText = Amount(b, takings, "Orbs", {330, 60}, "icon_orb");
    view.WeaponRewardIcon = &b.Picture(
        b.Node("WeaponRewardIcon", takings.GetTransform(), {0.5f, 0.0f}, {-420, 160}, {260, 180}),
        "icon_gift");
    ui::Text& reward = b.Label(
        b.Node("WeaponRewardText", takings.GetTransform(), {0.5f, 0.0f}, {110, 160}, {760, 200}),
        60.0f, "", "");
    // The reward text starts empty and may wrap, as its length is not known here.
    reward.wrap = true;
    reward.alignment = ui::TextAnchor::MiddleLeft;
    view.WeaponRewardText = reward;

    auto jingle = std::make_shared<Model::Gameplay::SimpleAudioEvent>();
    // emplace_back returns the new clip entry, so the event's name and its only clip come from one
    // string and cannot drift apart.
    jingle->name = jingle->clips.emplace_back("jingle_victory");
    view.VictorySfx = jingle;

    // Uses the same two lower heights, 620 and 340, as the failure screen's collect buttons, so
    // the plain collect stands in the same place on both.
    view.RewardedAdButton = &WideButton(b, root, "RewardedAdButton", 620, "button_green",
                                        "icon_advert", "Victory/collect_more", "COLLECT MORE");
    view.InterstitialAdButton = &WideButton(b, root, "InterstitialAdButton", 340, "button_blue", "",
                                            "Victory/collect", "COLLECT");
}

// The root must already carry a FailView. Building sets only the starting look; the clicks,
// amounts and final visibility come from FailedBehaviour.
void BuildFailView(SceneObject& root) {
    auto& view = *root.GetComponent<FailView>();
    PopupKit::Builder b(root.GetScene());
    b.MakeScreen(root, kSortingOrder);
    b.Block(b.Stretched("Backdrop", root.GetTransform()), kBackdrop);

    SceneObject& header = Ribbon(b, root, "panel_header_grey");
    // All the titles built here share one place in the ribbon, so no more than one may be active
    // at a time. The text goes into a handle because the view's fields are handles.
    auto title = [&](const char* name, const char* term, const char* text) {
        ui::Text& t =
            b.Label(b.Node(name, header.GetTransform(), {0.5f, 0.5f}, {0, 14}, {1160, 200}),
                    kTitleText, term, text);
        return engine::Handle<ui::Text>(t);
    };
    view.Title = title("Title", "Fail/title", "STAGE FAILED");
    view.TitleChallengeFailed =
        title("TitleChallengeFailed", "Fail/challenge_failed", "STREAK: {[STREAK_COUNT]}");
    view.TitleChallengeNewStreak = title("TitleChallengeNewStreak", "Fail/challenge_new_streak",
                                         "NEW BEST STREAK: {[STREAK_COUNT]}!");
    // The streak titles are longer than the regular one, so they drop from 110 to 90 to fit the
    // same 1160-wide box.
    view.TitleChallengeFailed->fontSize = 90.0f;
    view.TitleChallengeNewStreak->fontSize = 90.0f;
    // The regular title is the default. In a challenge FailedBehaviour hides it and shows one of
    // these two.
    view.TitleChallengeFailed->GetObject().SetActive(false);
    view.TitleChallengeNewStreak->GetObject().SetActive(false);

    SceneObject& takings =
        b.Node("Takings", root.GetTransform(), {0.5f, 0.5f}, {0, 380}, {1240, 600});
    b.Picture(takings, "panel_dark").preserveAspect = false;
    b.Label(b.Node("Caption", takings.GetTransform(), {0.5f, 1.0f}, {0, -120}, {1100, 130}), 64.0f,
            "Fail/earned", "Coins earned");
    b.Picture(b.Node("CoinsIcon", takings.GetTransform(), {0.5f, 0.5f}, {-260, -60}, {220, 220}),
              "icon_coins_large");
    // The starting text has the same leading blank that FailedBehaviour puts before the real
    // amount, so the number does not shift when it is replaced.
    ui::Text& earnings =
        b.Label(b.Node("Earnings", takings.GetTransform(), {0.5f, 0.5f}, {180, -60}, {560, 200}),
                120.0f, "", " 0");
    earnings.alignment = ui::TextAnchor::MiddleLeft;
    view.Earnings = earnings;

    // The highest of the three buttons, at 900, 620 and 340. The heights are fixed, so hiding the
    // revive or the doubled collect leaves its place empty and the plain collect does not move.
    view.ReviveButton = &WideButton(b, root, "ReviveButton", 900, "button_green", "icon_revive",
                                    "Fail/revive", "REVIVE");
    // The factor is the configuration's (FailedBehaviour sets "MULTIPLIER").
    view.DoubleCollectButton =
        &WideButton(b, root, "DoubleCollectButton", 620, "button_purple", "icon_advert",
                    "Fail/double_collect", "COLLECT x{[MULTIPLIER]}", &view.DoubleCollectText);
    // Built without an icon, so its text stays centred. It is the one button here that
    // FailedBehaviour does not hide on entry.
    view.CollectButton =
        &WideButton(b, root, "CollectButton", 340, "button_blue", "", "Fail/collect", "COLLECT");
}

}  // namespace Ombrel::UI
