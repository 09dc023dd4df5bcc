// leaderboards_view.cpp -- the leaderboard screen for the 1440 x 2960 reference.
#include "screens/leaderboards/leaderboards_view.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;
using engine::ui::TextAnchor;

namespace {

// Distance between the centres of neighbouring rows. BuildRow makes the row itself 20 shorter, so
// 150 high, which leaves a gap of 20 between two rows.
constexpr float kRowHeight = 170.0f;
constexpr float kRowsTop = -560.0f;  // the first row's centre below the top
constexpr float kRowText = 64.0f;

// Builds one row and returns handles to its three labels; the caller stores them in the view. The
// ten board rows and the player's own row both come from here, so a layout change reaches both.
// The y offset counts from the top edge of the parent, so it is negative for a row below that
// edge.
LeaderboardRow BuildRow(ViewBuilder& b, SceneObject& parent, const std::string& name, float y,
                        const char* rankLabel) {
    SceneObject& row = b.Node(name.c_str(), parent, {0.5f, 1.0f}, {0, y}, {1300, kRowHeight - 20});
    b.Shade(row, Color{1.0f, 1.0f, 1.0f, 0.10f}, false);
    LeaderboardRow r;
    // Number and Name hang from the row's left edge. Number is centred at 110 and 160 wide, so it
    // spans 30 to 190; Name is centred at 590 and 760 wide, so it starts at 210.
    auto& number = b.Label(b.Node("Number", row, {0.0f, 0.5f}, {110, 0}, {160, 120}), "", kRowText);
    number.SetText(rankLabel);
    r.Number = &number;
    auto& label = b.Label(b.Node("Name", row, {0.0f, 0.5f}, {590, 0}, {760, 120}), "", kRowText);
    label.alignment = TextAnchor::MiddleLeft;
    r.Name = &label;
    // Score is anchored to the right edge, so its offset is negative to move inward. Right
    // alignment keeps the ends of the scores in one column whatever their length.
    auto& score = b.Label(b.Node("Score", row, {1.0f, 0.5f}, {-200, 0}, {340, 120}), "", kRowText);
    score.alignment = TextAnchor::MiddleRight;
    r.Score = &score;
    return r;
}

}  // namespace

// Builds the node tree and stores in the view the handles that other code works with. The root
// must already carry a LeaderboardsView, because the component pointer is dereferenced without a
// test.
void BuildLeaderboardsView(SceneObject& root) {
    auto& view = *root.GetComponent<LeaderboardsView>();
    ViewBuilder b(root, 20);
    SceneObject& canvas = b.Canvas();
    b.Picture(b.Fill("Background", canvas), "menu_background_dash");

    // Coins at the top left, with the store beside them; back at the top right.
    SceneObject& bar = b.Node("TopBar", canvas, {0.5f, 1.0f}, {0, -110}, {1440, 220});
    b.Picture(bar, "hud_top_bar");
    b.Picture(b.Node("CoinIcon", bar, {0.0f, 0.5f}, {120, 10}, {90, 90}), "icon_coin");
    // The text box spans 200 to 560 in the bar, between the coin icon, which ends at 165, and the
    // store button, which starts at 585. Left alignment keeps the amount next to the icon as it
    // grows.
    auto& coins = b.Label(b.Node("CoinsText", bar, {0.0f, 0.5f}, {380, 10}, {360, 100}), "", 72);
    coins.alignment = TextAnchor::MiddleLeft;
    view.CoinsText = &coins;
    view.BuyCoinsButton =
        &b.Button(b.Node("BuyCoinsButton", bar, {0.0f, 0.5f}, {640, 10}, {110, 110}),
                  "button_round_green", "icon_store");
    view.BackButton = &b.Button(b.Node("BackButton", bar, {1.0f, 0.5f}, {-100, 10}, {140, 140}),
                                "button_round_red", "icon_home");

    // The board's title between the paging arrows.
    view.LeftButton = &b.Button(b.Node("LeftButton", canvas, {0.0f, 1.0f}, {130, -360}, {160, 160}),
                                "button_round_blue", "icon_arrow_left");
    view.RightButton =
        &b.Button(b.Node("RightButton", canvas, {1.0f, 1.0f}, {-130, -360}, {160, 160}),
                  "button_round_blue", "icon_arrow_right");
    // On the 1440 wide reference the title spans 230 to 1210. The arrows end at 210 and start at
    // 1230, so widening the title by more than 20 a side would run it into them.
    view.LeaderboardsText =
        &b.Label(b.Node("LeaderboardsText", canvas, {0.5f, 1.0f}, {0, -360}, {980, 150}), "", 80);

    // The board rows share one parent, so a single switch on RowsPanel hides them together.
    // EmptyText is a child of the canvas instead, so hiding the rows does not hide it.
    SceneObject& rows = b.Fill("Rows", canvas);
    view.RowsPanel = rows;
    for (std::size_t i = 0; i < LeaderboardsView::kRows; ++i) {
        const std::string label = std::to_string(i + 1);
        // Ranks start at 1 while the index starts at 0. Row1 sits at -560, and Row10, with i = 9,
        // at -560 - 170 * 9 = -2090.
        view.Rows[i] = BuildRow(b, rows, "Row" + label,
                                kRowsTop - kRowHeight * static_cast<float>(i), label.c_str());
    }
    auto& empty = b.Label(b.Node("EmptyText", canvas, {0.5f, 1.0f}, {0, -900}, {1200, 400}),
                          "leaderboard_empty", 70);
    empty.wrap = true;
    view.EmptyText = &empty;

    // The player's own place, below the rows.
    SceneObject& own = b.Node("OwnPlace", canvas, {0.5f, 1.0f}, {0, 0}, {1440, 200});
    view.OwnPlace = own;
    view.OwnRow = BuildRow(b, own, "OwnRow", -2320, "");
    view.WeekEndsText =
        &b.Label(b.Node("WeekEndsText", canvas, {0.5f, 0.0f}, {0, 360}, {1300, 120}), "", 60);

    // The user-name popup.
    SceneObject& popup = b.Node("RegistrationPopup", canvas, {0.5f, 0.5f}, {0, 0}, {1440, 2960});
    view.RegistrationPopup = popup;
    b.Shade(b.Fill("Dim", popup), kOverlayDim);
    SceneObject& panel = b.Node("Panel", popup, {0.5f, 0.5f}, {0, 0}, {1240, 1100});
    b.Picture(panel, "panel");
    b.Picture(b.Node("Header", panel, {0.5f, 1.0f}, {0, -10}, {1000, 200}), "panel_header");
    b.Label(b.Node("Title", panel, {0.5f, 1.0f}, {0, -10}, {900, 160}),
            "leaderboard_registration_title", 72);
    auto& prompt = b.Label(b.Node("Prompt", panel, {0.5f, 1.0f}, {0, -260}, {1060, 200}),
                           "leaderboard_registration_prompt", 54, PopupKit::kInk);
    prompt.wrap = true;
    SceneObject& field =
        b.Node("RegistrationPlayerNameText", panel, {0.5f, 0.5f}, {0, 20}, {1000, 170});
    b.Shade(field, Color::White());
    // The typed text and the placeholder use the same 940 by 150 box and the same left alignment,
    // so the hint stands where typing will appear. The box leaves 30 free on either side of the
    // 1000 wide field.
    auto& typed =
        b.Label(b.Node("Text", field, {0.5f, 0.5f}, {0, 0}, {940, 150}), "", 64, PopupKit::kInk);
    typed.alignment = TextAnchor::MiddleLeft;
    auto& hint =
        b.Label(b.Node("Placeholder", field, {0.5f, 0.5f}, {0, 0}, {940, 150}),
                "leaderboard_registration_placeholder", 60, Color{0.55f, 0.55f, 0.6f, 1.0f});
    hint.alignment = TextAnchor::MiddleLeft;
    // The field works through the two labels built above, so they have to exist before they are
    // assigned here.
    auto& input = field.AddComponent<engine::ui::InputField>();
    input.textComponent = &typed;
    input.placeholder = &hint;
    input.characterLimit = 24;
    view.RegistrationPlayerNameText = &input;
    auto& message = b.Label(b.Node("Message", panel, {0.5f, 0.5f}, {0, -170}, {1060, 160}), "", 48,
                            Color::FromBytes(0xc8, 0x28, 0x28));
    message.wrap = true;
    view.RegistrationMessage = &message;
    // The two buttons are 460 wide and centred 270 to either side of the middle, which leaves 80
    // between them.
    view.RegistrationBackButton =
        &b.Button(b.Node("RegistrationBackButton", panel, {0.5f, 0.0f}, {-270, 160}, {460, 180}),
                  "button_red", "", "leaderboard_registration_back");
    view.RegistrationOkButton =
        &b.Button(b.Node("RegistrationOkButton", panel, {0.5f, 0.0f}, {270, 160}, {460, 180}),
                  "button_green", "", "leaderboard_registration_ok");
    view.Canvas = canvas.GetComponent<engine::ui::Canvas>();
}

}  // namespace Ombrel::UI
