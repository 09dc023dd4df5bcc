// leaderboards_view.h -- the weekly boards: a title between two arrows, ten rows, the player's
// own place when outside them, the time left in the week, and the user-name popup.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

struct LeaderboardRow {
    engine::Handle<engine::ui::Text> Name, Score, Number;
};

class LeaderboardsView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.LeaderboardsView";
    static constexpr std::size_t kRows = 10;

    engine::Handle<engine::ui::Text> CoinsText;
    engine::Handle<engine::ui::Button> BuyCoinsButton, BackButton;
    engine::Handle<engine::ui::Text> LeaderboardsText;
    engine::Handle<engine::ui::Button> LeftButton, RightButton;
    engine::Handle<engine::SceneObject> RowsPanel;  // hidden while the board is empty
    std::array<LeaderboardRow, kRows> Rows;
    engine::Color PlayerColor = engine::Color::FromBytes(0xff, 0xd2, 0x3c);
    // Under the rows: the player's own rank and score when outside them.
    engine::Handle<engine::SceneObject> OwnPlace;
    LeaderboardRow OwnRow;
    engine::Handle<engine::ui::Text> EmptyText, WeekEndsText;

    engine::Handle<engine::SceneObject> RegistrationPopup;
    engine::Handle<engine::ui::InputField> RegistrationPlayerNameText;
    engine::Handle<engine::ui::Text> RegistrationMessage;
    engine::Handle<engine::ui::Button> RegistrationBackButton, RegistrationOkButton;
};

// Fills a waking LeaderboardsView copy.
void BuildLeaderboardsView(engine::SceneObject& root);

}  // namespace Ombrel::UI
