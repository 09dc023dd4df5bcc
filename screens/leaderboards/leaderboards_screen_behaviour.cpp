// leaderboards_screen_behaviour.cpp -- lays out the handler's boards and takes the user name.
#include "screens/leaderboards/leaderboards_screen_behaviour.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "screens/common/wall_clock.h"
#include "screens/leaderboards/week_left.h"
#include "services/leaderboard/user_name_rule.h"

namespace Ombrel::Controllers::MainMachine {

namespace Lb = Model::Leaderboard;

namespace {

// Shows one cached weekly board at a time and redraws it whenever the handler reports fetched
// entries. Enter loads the view, connects the buttons, draws what is cached and then asks for
// fresh boards, whose answers come back through the change event. Paging only switches the type
// and redraws. The name popup passes its text through two checks before the handler stores it.
// Exit drops the subscription before the view is unloaded.
void SetText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get())
        t->SetText(value);
}

// Colours the three texts of a row together; a handle that resolves to nothing is skipped.
void Colour(const UI::LeaderboardRow& row, engine::Color colour) {
    for (const auto* text : {&row.Name, &row.Score, &row.Number})
        if (auto* t = text->Get())
            t->color = colour;
}

template <class C>
void Show(const engine::Handle<C>& c, bool shown) {
    if (auto* p = c.Get())
        p->GetObject().SetActive(shown);
}

}  // namespace

void LeaderboardsScreenBehaviour::Enter() {
    auto creation = Get<ViewCreationData>();
    _view = StateBehaviorExtensions::LoadGameView<UI::LeaderboardsView>(*this, *creation);
    // The saved data is optional and feeds only the coin text; the handler is required, as the
    // check below shows.
    _data =
        Has<Model::SaveFile::PersistentData>() ? Get<Model::SaveFile::PersistentData>() : nullptr;
    _leaderboard = Has<Lb::LeaderboardHandler>() ? Get<Lb::LeaderboardHandler>() : nullptr;
    UI::LeaderboardsView* view = _view.Get();
    // Returning here leaves no listeners connected. The later calls stay harmless because each
    // tests the view or the handler again.
    if (!view || !_leaderboard) {
        engine::Log::Error("LeaderboardsScreenBehaviour: no view or leaderboard handler");
        return;
    }
    if (auto* b = view->BuyCoinsButton.Get())
        AddListener(b->onClick, [this] { ChangeState(MainMachineState::PURCHASE_COINS); });
    if (auto* b = view->BackButton.Get())
        AddListener(b->onClick, [this] { ChangeState(MainMachineState::UPGRADE); });
    if (auto* b = view->LeftButton.Get())
        AddListener(b->onClick, [this] { LeftLeaderboard(); });
    if (auto* b = view->RightButton.Get())
        AddListener(b->onClick, [this] { RightLeaderboard(); });
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "went back to the hub",
                       [this] { ChangeState(MainMachineState::UPGRADE); });
    });
    // Subscribed before the refreshes below, so an answer cannot slip past the screen. The event's
    // type is ignored: a change on any board redraws the one being shown.
    _changed = _leaderboard->OnLeaderboardChanged.Subscribe(
        [this](Lb::LeaderboardType, const std::vector<Lb::LeaderboardPlayer>&) {
            UpdateLeaderboard();
        });
    // Draws the cached entries at once, so the screen does not wait for the service.
    UpdateLeaderboard();
    // Other players may have moved since the last look.
    for (Lb::LeaderboardType type : Lb::kLeaderboardTypes)
        _leaderboard->Refresh(type);
    if (_data)
        SetText(view->CoinsText, std::to_string(_data->gameProgress.Coins.Value()));
    if (auto* b = view->RegistrationBackButton.Get())
        AddListener(b->onClick, [this] { ChangeState(MainMachineState::UPGRADE); });
    if (auto* b = view->RegistrationOkButton.Get())
        AddListener(b->onClick, [this] { SetUserName(); });
    SetText(view->RegistrationMessage, "");
    // The popup opens only while no name is stored, and its back button leaves the screen without
    // setting one.
    if (auto* popup = view->RegistrationPopup.Get())
        popup->SetActive(_leaderboard->UserName().empty());
    UpdateWeekEnds();
}

void LeaderboardsScreenBehaviour::Update() {
    UpdateWeekEnds();
}

// Reads everything from the handler's cache and fetches nothing, so it can run on each page turn
// and each change event.
void LeaderboardsScreenBehaviour::UpdateLeaderboard() {
    UI::LeaderboardsView* view = _view.Get();
    if (!view || !_leaderboard)
        return;
    const auto& list = _leaderboard->GetLeaderboard(_type);
    SetText(view->LeaderboardsText,
            engine::Localisation::Shared().Translate(std::string(Lb::TitleTermOf(_type))));
    // Records whether the player appears in a row that is really drawn. An entry beyond the view's
    // last row does not count, so the separate place is still shown for it.
    bool ownShown = false;
    for (std::size_t i = 0; i < view->Rows.size(); ++i) {
        const UI::LeaderboardRow& row = view->Rows[i];
        if (i < list.size()) {
            SetText(row.Name, list[i].name);
            SetText(row.Score, engine::Format("{0:n0}", list[i].score));
            Colour(row, list[i].isCurrentUser ? view->PlayerColor : engine::Color::White());
            ownShown = ownShown || list[i].isCurrentUser;
        } else {
            // Rows are reused between boards, so those past the end of the list must be blanked
            // and lose the player's colour. With 4 entries, the rows from index 4 on are cleared.
            SetText(row.Name, "");
            SetText(row.Score, "");
            Colour(row, engine::Color::White());
        }
    }
    Show(view->EmptyText, list.empty());
    if (auto* rows = view->RowsPanel.Get())
        rows->SetActive(!list.empty());
    const std::optional<Lb::LeaderboardPlayer> own = _leaderboard->OwnPlace(_type);
    // With ten rows, a player ranked 14th gets the extra row, while one ranked 3rd is already
    // highlighted in the list. Without a place from the service the extra row stays hidden.
    const bool ownBelow = own && !ownShown;
    if (auto* place = view->OwnPlace.Get())
        place->SetActive(ownBelow);
    if (ownBelow) {
        SetText(view->OwnRow.Number, std::to_string(own->rank));
        SetText(view->OwnRow.Name, own->name);
        SetText(view->OwnRow.Score, engine::Format("{0:n0}", own->score));
        Colour(view->OwnRow, view->PlayerColor);
    }
}

void LeaderboardsScreenBehaviour::UpdateWeekEnds() {
    UI::LeaderboardsView* view = _view.Get();
    if (!view)
        return;
    // Days and hours are worked out afresh from the wall clock on each call, so the countdown
    // moves without any timer kept here.
    const WeekLeft left = WeekLeftAt(WallClock::Of(*this).Now());
    std::string text =
        engine::Localisation::Shared().FormatTerm("leaderboard_week_ends", left.days, left.hours);
    if (text != _weekEnds) {
        _weekEnds = text;
        SetText(view->WeekEndsText, text);
    }
}

// No fetch is needed, because Enter asked for all the boards, not just the visible one.
void LeaderboardsScreenBehaviour::LeftLeaderboard() {
    _type = Lb::PageLeft(_type);
    UpdateLeaderboard();
}

void LeaderboardsScreenBehaviour::RightLeaderboard() {
    _type = Lb::PageRight(_type);
    UpdateLeaderboard();
}

// The format rule is tested before the word filter, so only the first failure is reported. The
// refusal is a localisation term, translated for the message; the popup then stays open for
// another try.
void LeaderboardsScreenBehaviour::SetUserName() {
    UI::LeaderboardsView* view = _view.Get();
    auto* field = view ? view->RegistrationPlayerNameText.Get() : nullptr;
    if (!field || !_leaderboard)
        return;
    const std::string name = field->GetText();
    std::string refusal;
    if (!Lb::IsValidUserName(name))
        refusal = "leaderboard_name_invalid";
    else if (_leaderboard->Filter().IsOffensive(name))
        refusal = "leaderboard_name_offensive";
    if (!refusal.empty()) {
        SetText(view->RegistrationMessage, engine::Localisation::Shared().Translate(refusal));
        return;
    }
    // The handler saves the name and submits the totals gathered so far, so nothing more has to be
    // sent from here.
    _leaderboard->SetUserName(name);
    if (auto* popup = view->RegistrationPopup.Get())
        popup->SetActive(false);
}

void LeaderboardsScreenBehaviour::Exit() {
    // Dropped first so that no board change can redraw a view that is being unloaded.
    _changed.Reset();
    if (UI::LeaderboardsView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view = {};
    _data.reset();
    // Releases only this screen's share; the handler lives on with its other owners, such as the
    // host.
    _leaderboard.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
