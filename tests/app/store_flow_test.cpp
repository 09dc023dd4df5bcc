// The store in the real game, headless: reached from the hub and from a match, bought from
// through the payment sheet, refused when the store fails, and adverts gone for good.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/game_root.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "engine/platform/platform_host.h"
#include "engine/scene/scene_object.h"
#include "monetisation/ads/ads_component.h"
#include "monetisation/ads/advert_view.h"
#include "monetisation/ads/interstitial_ad_screen_behaviour.h"
#include "monetisation/store/confirmation_sheet.h"
#include "monetisation/store/purchase_screen_behaviour.h"
#include "monetisation/store/purchase_view.h"
#include "presentation/hud/gameplay_view.h"
#include "save/persistence/persistence.h"
#include "screens/playing/play_view.h"
#include "screens/playing/playing_behaviour.h"
#include "screens/upgrade/upgrade_view.h"
#include "services/analytics/analytic_source.h"
#include "services/core/cv_main.h"
#include "tests/monetisation/store/store_rig.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using Controllers::MainMachine::PurchaseScreenBehaviour;
using Corvane::Runtime::Analytics::EventParameters;

struct Event {
    std::string name;
    EventParameters parameters;
};

// Every analytics event of the run, with its parameters.
class Recorder final : public engine::Component,
                       public Corvane::Runtime::Analytics::IAnalyticSource {
public:
    // Keeps a reference to the fixture's list, which therefore has to outlive the game that owns
    // this component.
    explicit Recorder(std::vector<Event>& events) : _events(events) {}
    void TrackEvent(std::string_view name, const EventParameters& parameters) override {
        // The name is copied into a string because the view need not stay valid after the call.
        _events.push_back({std::string(name), parameters});
    }
    Corvane::Runtime::Platform::ServiceTask Init() override {
        // Completes at once, so the recorder never holds up the analytics start.
        return Corvane::Runtime::Platform::ServiceTask::Success();
    }

private:
    std::vector<Event>& _events;
};

// A missing event and a missing key both give "(none)", so a comparison fails with readable text
// instead of dereferencing null.
std::string Param(const Event* event, const std::string& key) {
    if (event != nullptr)
        for (const auto& [k, v] : event->parameters)
            if (k == key)
                return v;
    return "(none)";
}

// The process id keeps parallel test processes apart, and the name keeps the tests of one process
// apart. Whatever an earlier process with the same id left there is removed first.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("bb-store-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Launch comes first in each test, since the other helpers use root without checking it. The store
// helpers also need the store to be open.
class StoreFlow : public ::testing::Test {
protected:
    // Calling it again with the same folder acts as a restart: only what was saved there carries
    // over, while the events list keeps the earlier run's entries.
    void Launch(const fs::path& folder,
                Corvane::Runtime::Purchases::PurchaseFailures failures = {}) {
        // The old game goes before the new one is built, because both use the same folder and the
        // CvMain::Inst() singleton.
        root.reset();
        GameRootOptions o;
        o.launch.dataDir = folder;
        o.launch.offline = true;
        o.launch.switches.LocalModeOnly = true;
        o.launch.switches.StartingLevel = 3;
        o.launch.purchaseFailures = failures;
        o.display = DisplayKind::None;
        o.autoplayDelay = 0.35f;
        o.attachAnalyticsSources = [this](engine::SceneObject& analytics) {
            analytics.GetScene()
                .CreateObject("Recorder", &analytics.GetTransform())
                .AddComponent<Recorder>(events);
        };
        root = std::make_unique<GameRoot>(o);
        ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE, 60 * 30));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            root->Frame();
    }
    // Tests the state before stepping, so a state that is already current costs no frame.
    bool RunUntil(MainMachineState state, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (root->Machine() && root->Machine()->CurrentStateId() == static_cast<int>(state))
                return true;
            root->Frame();
        }
        return false;
    }
    // Searches the scene afresh on each call and gives null when there is no such object. Ask
    // again after stepping frames rather than keeping the pointer.
    template <class T>
    T* Find() {
        return root->Scene().FindObjectOfType<T>();
    }
    PurchaseScreenBehaviour* Screen() {
        return root->Machine()->GetBehavior<PurchaseScreenBehaviour>();
    }
    // Opens the store from the hub's money button and waits for its rows.
    void OpenFromHub() {
        Frames(60);
        auto* hub = Find<UI::UpgradeView>();
        ASSERT_NE(hub, nullptr);
        hub->BuyCoinsButton->Press();
        // Two waits are needed: the state changes first, and the rows may be filled some frames
        // later.
        ASSERT_TRUE(RunUntil(MainMachineState::PURCHASE_COINS, 120));
        for (int i = 0; i < 120 && !(Screen() && Screen()->Filled()); ++i)
            root->Frame();
        ASSERT_TRUE(Screen() && Screen()->Filled());
        Frames(30);
    }
    // The pointer leads into the screen's own rows, so look the row up again once the store has
    // been left and reopened.
    const PurchaseScreenBehaviour::Row* RowOf(const std::string& code) {
        for (const auto& row : Screen()->Rows())
            if (row.offer->GoogleCode == code)
                return &row;
        return nullptr;
    }
    // Presses whatever state the row is in; the first test relies on this to show that a dimmed
    // row ignores the press.
    void PressRow(const std::string& code) {
        const auto* row = RowOf(code);
        ASSERT_NE(row, nullptr) << code;
        row->elem->PurchaseButton->Press();
    }
    UI::ConfirmationSheet* Sheet() { return Find<UI::ConfirmationSheet>(); }
    // Dereferences the result, so call it only while the store is open. Sheet() may return null,
    // which the tests use to see that no sheet is up.
    UI::PurchaseView& View() { return *Find<UI::PurchaseView>(); }
    Model::SaveFile::GameProgress& Progress() {
        return root->Machine()->GetData<Model::SaveFile::PersistentData>()->gameProgress;
    }
    // Reads the save back from disk, whereas Progress() is the running game's copy. Comparing both
    // shows that a grant was really written.
    int SavedOrbs() {
        return Model::SaveFile::Persistence::LoadLocally().data->gameProgress.Orbs.Value();
    }
    // Searches from the newest event back, so a repeated event gives its latest parameters. The
    // pointer is good only until another event is added.
    const Event* Last(const std::string& name) {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }

    // Declared before root, so it is destroyed after the game whose recorder writes to it.
    std::vector<Event> events;
    std::unique_ptr<GameRoot> root;
};

// The orbs run 10, then 60 after the pack of 50, then 50 after the small exchange takes 10, and
// stay at 50 when the last payment is cancelled.
TEST_F(StoreFlow, BuysOrbsThroughTheSheetExchangesThemAndReportsEveryEnd) {
    const fs::path folder = FreshFolder("hub");
    Launch(folder);
    OpenFromHub();
    ASSERT_EQ(Screen()->Rows().size(), 7u);
    EXPECT_EQ(View().OrbIAPContainer->GetChild(0)->GetObject().ActiveSelf(), false)
        << "the row template stays hidden";
    EXPECT_EQ(RowOf("orbs_pack_small")->elem->Cost->GetText(), "$0.99");
    EXPECT_EQ(RowOf("exchange_orbs_medium")->elem->Reward->GetText(), "2,500");

    // 10 orbs: the small exchange is offered, the medium one is dimmed and does nothing.
    ASSERT_EQ(Progress().Orbs.Value(), 10);
    const auto* medium = RowOf("exchange_orbs_medium");
    EXPECT_FLOAT_EQ(medium->elem->Group->alpha, 0.5f);
    EXPECT_FALSE(medium->elem->Group->interactable);
    EXPECT_FLOAT_EQ(RowOf("exchange_orbs_small")->elem->Group->alpha, 1.0f);
    // Later checks are relative to this amount, so they do not depend on how many coins a new save
    // holds.
    const int coins = Progress().Coins.Value();
    PressRow("exchange_orbs_medium");
    Frames(2);
    EXPECT_EQ(Progress().Coins.Value(), coins);
    EXPECT_EQ(Progress().Orbs.Value(), 10);

    // Orbs for money through the payment sheet.
    PressRow("orbs_pack_small");
    Frames(2);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_EQ(Sheet()->PriceText->GetText(), "$0.99");
    // The blocker stays up from the press on the row until the result popup is closed.
    EXPECT_TRUE(View().BlockerPanel->ActiveSelf());
    ASSERT_NE(Last("iap_start"), nullptr);
    Sheet()->BuyButton->Press();
    Frames(40);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(Progress().Orbs.Value(), 60);
    EXPECT_EQ(SavedOrbs(), 60) << "granted and saved before the popup";
    EXPECT_TRUE(View().SuccessPopup->ActiveSelf());
    // The popup shows the amount bought, 50, and not the new balance of 60.
    EXPECT_EQ(View().PurchaseCoinsAmount->GetText(), "50");
    ASSERT_NE(Last("iap_success"), nullptr);
    EXPECT_EQ(Param(Last("iap_success"), "bundle_id"), "orbs_pack_small");
    View().CloseSuccessPopup->Press();
    EXPECT_FALSE(View().BlockerPanel->ActiveSelf());

    // Now the small exchange pays out.
    PressRow("exchange_orbs_small");
    // Checked with no frame in between: an exchange opens no payment sheet and takes effect within
    // the press.
    EXPECT_EQ(Progress().Coins.Value(), coins + 500);
    EXPECT_EQ(Progress().Orbs.Value(), 50);

    // A cancelled payment: the failure popup and the reason in the event.
    PressRow("orbs_pack_medium");
    Frames(2);
    ASSERT_NE(Sheet(), nullptr);
    Sheet()->CancelButton->Press();
    Frames(5);
    EXPECT_TRUE(View().FailurePopup->ActiveSelf());
    ASSERT_NE(Last("iap_fail"), nullptr);
    // A search, not an equality, so the reason may carry more text around the word.
    EXPECT_NE(Param(Last("iap_fail"), "reason").find("UserCancelled"), std::string::npos);
    View().CloseFailurePopup->Press();
    EXPECT_EQ(Progress().Orbs.Value(), 50);

    // Back to the hub.
    View().XButton->Press();
    EXPECT_TRUE(RunUntil(MainMachineState::UPGRADE, 120));
}

TEST_F(StoreFlow, RemovingAdvertsStopsInterstitialsAtOnceAndAfterARestart) {
    const fs::path folder = FreshFolder("no-ads");
    Launch(folder);
    // Whether an interstitial request reaches the advert network.
    auto interstitialShown = [this] {
        // Two signs count as a request that got through: an advert now on the network, or the line
        // logged when one is tried.
        std::vector<std::string> lines;
        auto& log = Corvane::Runtime::CvMain::Inst()->Log();
        log.discardedLines = [&lines](auto, const std::string& line) { lines.push_back(line); };
        // Added beside the current state, so the same check works in the hub and inside the store.
        root->Machine()
            ->AddFloatingBehavior<Controllers::MainMachine::InterstitialAdScreenBehaviour>();
        Frames(10);
        // The hook refers to the local list, so it must be cleared before this lambda returns.
        log.discardedLines = {};
        auto* ads = Corvane::Runtime::CvMain::Inst()->Ads();
        const bool shown =
            ads->Network().CurrentAdvert() != nullptr ||
            std::count(lines.begin(), lines.end(), std::string("Try to show interstitial ad")) > 0;
        return shown;
    };
    // Without this first positive result, the negative ones below could pass merely because
    // adverts never ran.
    EXPECT_TRUE(interstitialShown()) << "adverts run before their removal is bought";
    OpenFromHub();
    PressRow("remove_ads");
    Frames(2);
    ASSERT_NE(Sheet(), nullptr);
    Sheet()->BuyButton->Press();
    Frames(40);
    EXPECT_TRUE(Progress().disableAds);
    EXPECT_FALSE(View().BlockerPanel->ActiveSelf()) << "no popup for the removal of adverts";
    EXPECT_TRUE(RowOf("remove_ads")->elem->PurchaseButton->GetObject().ActiveSelf())
        << "hidden at the next fill, not at once";

    // Asked while the store is still open, so the purchase has to count without a refill, a change
    // of screen or a restart.
    EXPECT_FALSE(interstitialShown());

    View().CloseButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE, 120));
    // Reopening fills the rows again. The advert row is still in the list, and only its button is
    // hidden.
    OpenFromHub();
    EXPECT_FALSE(RowOf("remove_ads")->elem->PurchaseButton->GetObject().ActiveSelf());

    // A new game on the same folder, so the flag can come only from the save.
    Launch(folder);
    EXPECT_TRUE(Progress().disableAds);
    EXPECT_FALSE(interstitialShown());
}

TEST_F(StoreFlow, AFailedStoreRefusesEveryPurchaseAndShowsTheDesignersPrices) {
    Corvane::Runtime::Purchases::PurchaseFailures failures;
    failures.initialization = true;
    Launch(FreshFolder("failing"), failures);
    OpenFromHub();
    // The designers' text reads "$.99" where the working store gives "$0.99", which shows where
    // the price came from.
    EXPECT_EQ(RowOf("orbs_pack_small")->elem->Cost->GetText(), "$.99");
    EXPECT_EQ(RowOf("orbs_pack_medium")->elem->Cost->GetText(), "$4.99");
    PressRow("orbs_pack_small");
    Frames(2);
    // The refusal comes before any payment sheet, and its reason differs from that of a player who
    // cancels.
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_TRUE(View().FailurePopup->ActiveSelf());
    ASSERT_NE(Last("iap_fail"), nullptr);
    EXPECT_EQ(Param(Last("iap_fail"), "reason"), "Cannot purchase");
}

TEST_F(StoreFlow, TheMatchsStorePausesPlayAndReturnsToTheSameMatch) {
    Launch(FreshFolder("match"));
    Frames(60);
    Find<UI::UpgradeView>()->PlayButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING, 60 * 20));
    Frames(30);
    // Kept to compare later: the same pointer after the store means the match was kept and not
    // built again.
    auto* playing = root->Machine()->GetBehavior<Controllers::MainMachine::PlayingBehaviour>();
    ASSERT_NE(playing, nullptr);
    Find<UI::PlayView>()->GameplayView->getMoneyButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING_PURCHASE_COINS, 60));
    Frames(30);
    // The game's time stands still while frames go on being stepped, so the store works over a
    // paused match.
    EXPECT_EQ(root->Scene().GetTime().TimeScale(), 0.0f);
    ASSERT_NE(Find<UI::PurchaseView>(), nullptr);
    View().CloseButton->Press();
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING, 60));
    Frames(5);
    EXPECT_EQ(root->Machine()->GetBehavior<Controllers::MainMachine::PlayingBehaviour>(), playing);
    EXPECT_EQ(root->Scene().GetTime().TimeScale(), 1.0f);

    // From the backups panel (too few orbs) the store returns to the panel.
    root->Machine()->ChangeState(MainMachineState::PLAYING_BACKUP);
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING_BACKUP, 60));
    root->Machine()->ChangeState(MainMachineState::PLAYING_PURCHASE_COINS);
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING_PURCHASE_COINS, 60));
    Frames(5);
    View().XButton->Press();
    // The way out depends on the way in: PLAYING before, the backups panel here.
    ASSERT_TRUE(RunUntil(MainMachineState::PLAYING_BACKUP, 60));
    EXPECT_EQ(root->Machine()->GetBehavior<Controllers::MainMachine::PlayingBehaviour>(), playing);
}

TEST_F(StoreFlow, APaymentLeftUndeliveredIsGrantedAtStartUpWithNoScreenOpen) {
    const fs::path folder = FreshFolder("pending");
    {
        // An earlier run: the store took the payment, the game went before it heard of it.
        StoreTest::StoreRun run(folder);
        run.Open();
        run.Pump();
        // Makes the sheet keep its answer in held, so the test decides when the payment goes
        // through.
        run.sheet->hold = true;
        run.store->PurchaseProduct(StoreTest::Offer("orbs_pack_large"), {});
        run.Pump();
        // The store goes before the answer is given, so the payment succeeds with nobody left to
        // grant it. Swapping these two steps would leave nothing undelivered.
        run.store.reset();
        run.sheet->held(true);
        run.Pump();
        // The ledger holds the paid purchase, and the next start has to find it there.
        ASSERT_EQ(run.service->Ledger().Entries().size(), 1u);
    }
    Launch(folder);
    Frames(60);
    EXPECT_EQ(root->Machine()->CurrentStateId(), static_cast<int>(MainMachineState::UPGRADE));
    // The 10 orbs of a new save plus the pack's 700, both in the running game and on disk.
    EXPECT_EQ(Progress().Orbs.Value(), 10 + 700);
    EXPECT_EQ(SavedOrbs(), 10 + 700);
    auto* embedded = Corvane::Runtime::CvMain::Inst()->EmbeddedPurchases();
    ASSERT_NE(embedded, nullptr);
    // The same ledger entry must now be marked delivered, which tells a granted payment from one
    // still owed.
    EXPECT_EQ(embedded->Ledger().Entries()[0].state,
              Corvane::Runtime::Purchases::LedgerState::Delivered);
}

}  // namespace
}  // namespace Ombrel::App
