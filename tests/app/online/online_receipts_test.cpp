// Purchases on the game's server: the embedded store's receipts verified by a real bastion-server
// (over a real Redis) before the game grants them, bought through the store screen of the game
// headless. The server trusts the store key the device's embedded store signs with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/localisation/localisation.h"
#include "model/progress/persistent_data.h"
#include "monetisation/store/confirmation_sheet.h"
#include "monetisation/store/purchase_screen_behaviour.h"
#include "monetisation/store/purchase_view.h"
#include "save/persistence/persistence.h"
#include "screens/startup/startup_views.h"
#include "screens/upgrade/upgrade_view.h"
#include "services/core/cv_main.h"
#include "services/online/online_session.h"
#include "services/platform/game_services_platform.h"
#include "services/purchases/embedded_purchase_service.h"
#include "services/purchases/purchase_ledger.h"
#include "services/purchases/store_signing_key.h"
#include "tests/app/online/live_server.h"

namespace Ombrel::App::Testing {
namespace {

namespace fs = std::filesystem;
namespace Purchases = Corvane::Runtime::Purchases;
using Controllers::MainMachine::MainMachineState;
using Controllers::MainMachine::PurchaseScreenBehaviour;

// The same limit of 1800 frames, here for reaching the hub.
constexpr int kStartFrames = 60 * 30;
constexpr const char* kPack = "orbs_pack_small";
// What one small pack must add to the orbs; the checks compare with the balance before the
// purchase plus this.
constexpr int kPackOrbs = 50;

// The store key a device's embedded store signs with, made before the server starts so that the
// server can be given its public half.
fs::path StoreKeyOf(const fs::path& device) {
    // Made in the folder the game will later use for this device, so the embedded store signs with
    // this key and the server can be given the matching public file.
    Purchases::StoreSigningKey key(device / Purchases::StoreSigningKey::kFileName, false);
    EXPECT_TRUE(key.HasKey()) << key.Problem();
    return key.PublicFile();
}

LiveServerOptions Trusting(const fs::path& publicKey) {
    return {publicKey, Purchases::EmbeddedPurchaseSettings::kPackageName};
}

// The ledger's transactions by state ("pending", "delivered").
std::map<std::string, int> LedgerStates(const fs::path& device) {
    std::map<std::string, int> states;
    const fs::path file = device / Purchases::PurchaseLedger::kFileName;
    // No file means that no purchase was ever recorded. The tests read an empty map as "no payment
    // taken".
    if (!fs::exists(file))
        return states;
    const auto ledger = nlohmann::json::parse(ReadFile(file));
    // Counts entries by state, so a payment recorded twice would show as 2 instead of passing
    // unnoticed.
    for (const auto& [id, entry] : ledger.at("transactions").items())
        ++states[entry.at("state").get<std::string>()];
    return states;
}

// Rewrites every transaction of the ledger through `change`.
void EditLedger(const fs::path& device, const std::function<void(nlohmann::json&)>& change) {
    // Works on the file directly, so use it only between runs, as the callers do: a running game
    // would not expect its ledger to change. The temporary stream closes at the end of its
    // statement, so the text is on disk on return.
    const fs::path file = device / Purchases::PurchaseLedger::kFileName;
    auto ledger = nlohmann::json::parse(ReadFile(file));
    for (auto& [id, entry] : ledger.at("transactions").items())
        change(entry);
    std::ofstream(file) << ledger.dump(2);
}

// The game on one device, a returning player on the hub, buying through the store screen.
class Shop {
public:
    // Starting at level 3 brings the player to the hub, where the store's button is. With `online`
    // false the switch goes off before the first frame, so not even the sign-in is sent.
    Shop(const LiveServer& server, const fs::path& device, bool online = true) {
        GameRootOptions options = OnlineRootOptions(server.Url(), device);
        options.launch.switches.StartingLevel = 3;
        root = std::make_unique<GameRoot>(options);
        if (!online)
            root->Online()->Set(false);
    }
    bool ToHub() { return RunOnlineUntil(*root, MainMachineState::UPGRADE, kStartFrames); }
    void Frames(int n) { RunOnlineFrames(*root, n); }
    // The balance in the running game, where SavedOrbs reads the save file. Comparing both shows
    // that a grant was not only shown but also stored.
    int Orbs() {
        return root->Machine()
            ->GetData<Model::SaveFile::PersistentData>()
            ->gameProgress.Orbs.Value();
    }
    int SavedOrbs() {
        return Model::SaveFile::Persistence::LoadLocally().data->gameProgress.Orbs.Value();
    }
    PurchaseScreenBehaviour* Screen() {
        return root->Machine()->GetBehavior<PurchaseScreenBehaviour>();
    }
    UI::PurchaseView& View() { return *root->Scene().FindObjectOfType<UI::PurchaseView>(); }
    UI::ConfirmationSheet* Sheet() {
        return root->Scene().FindObjectOfType<UI::ConfirmationSheet>();
    }
    // From the hub's money button to the filled store screen.
    bool OpenStore() {
        Frames(60);
        auto* hub = root->Scene().FindObjectOfType<UI::UpgradeView>();
        if (hub == nullptr)
            return false;
        hub->BuyCoinsButton->Press();
        if (!RunOnlineUntil(*root, MainMachineState::PURCHASE_COINS, 120))
            return false;
        // Reaching the state is not enough: the offers are filled in later, and Buy needs the
        // rows. Waits up to 120 frames, then 30 more for the screen to settle.
        for (int i = 0; i < 120 && !(Screen() && Screen()->Filled()); ++i)
            Frames(1);
        Frames(30);
        return Screen() && Screen()->Filled();
    }
    // Presses the offer's button; true when the payment sheet came and was confirmed.
    bool Buy(const std::string& code) {
        // A code that matches no row presses nothing. No sheet comes up then, and the result is
        // false, the same as when the store declines to ask for payment.
        for (const auto& row : Screen()->Rows())
            if (row.offer->GoogleCode == code)
                row.elem->PurchaseButton->Press();
        Frames(2);
        if (Sheet() == nullptr)
            return false;
        Sheet()->BuyButton->Press();
        // True says only that the payment was confirmed. Whether the orbs were granted depends on
        // the server's check, so callers look at the balance and the ledger.
        Frames(60);
        return true;
    }
    std::string FailureTitle() { return View().FailureTitle->GetText(); }

    std::unique_ptr<GameRoot> root;
};

// Buys the small pack with the server away, and quits with the payment waiting; the orbs the
// player had.
int BuyWhileTheServerIsDown(LiveServer& server, const fs::path& device) {
    // The store is opened while the server still answers, and the server goes away just before the
    // payment. It is still down on return, so the caller has to start it again.
    Shop shop(server, device);
    EXPECT_TRUE(shop.ToHub());
    const int before = shop.Orbs();
    EXPECT_TRUE(shop.OpenStore());
    server.Kill();
    EXPECT_TRUE(shop.Buy(kPack));
    EXPECT_EQ(shop.Orbs(), before);
    return before;
}

// Looks the expected title up by its term, so the checks do not depend on the wording or the
// language.
std::string Translated(const char* term) {
    return engine::Localisation::Shared().Translate(term, term);
}

// Buys once, then sets the ledger back to "pending" to stand for a lost confirmation. The second
// start must finish the payment again without adding another 50 orbs.
TEST(OnlineReceipts, AVerifiedPurchaseIsGrantedOnceAlsoWhenTheStoreDeliversItAgain) {
    const fs::path a = Device("receipt-granted", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    int granted = 0;
    {
        Shop shop(server, a);
        ASSERT_TRUE(shop.ToHub());
        ASSERT_TRUE(shop.root->Online()->IsSignedIn());
        const int before = shop.Orbs();
        ASSERT_TRUE(shop.OpenStore());
        ASSERT_TRUE(shop.Buy(kPack));
        EXPECT_TRUE(shop.View().SuccessPopup->ActiveSelf());
        granted = shop.Orbs();
        EXPECT_EQ(granted, before + kPackOrbs);
        // The save has to hold the grant already, because the second run recognises the payment
        // from it.
        EXPECT_EQ(shop.SavedOrbs(), granted);
    }
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"delivered", 1}}));

    // The store never heard the grant (a crash right after the save): it delivers the payment
    // again at the next start; the server answers "duplicate" and the save knows it.
    EditLedger(a, [](nlohmann::json& entry) { entry["state"] = "pending"; });
    Shop again(server, a);
    ASSERT_TRUE(again.ToHub());
    again.Frames(60 * 3);
    EXPECT_EQ(again.Orbs(), granted);
    // Back to "delivered" although nothing was granted: a duplicate still has to be confirmed, or
    // the store would deliver it at every start.
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"delivered", 1}}));
}

TEST(OnlineReceipts, AReceiptOfAStoreTheServerDoesNotTrustIsRefused) {
    const fs::path a = Device("receipt-untrusted", "a");
    // The server trusts another store key than the one this device's store signs with.
    LiveServer server(Trusting(StoreKeyOf(Device("receipt-untrusted", "real-store"))));
    Shop shop(server, a);
    ASSERT_TRUE(shop.ToHub());
    const int before = shop.Orbs();
    ASSERT_TRUE(shop.OpenStore());
    // The payment itself goes through, since the store is on the device; the refusal comes
    // afterwards, from the server's check.
    ASSERT_TRUE(shop.Buy(kPack));
    shop.Frames(60 * 6);
    EXPECT_EQ(shop.Orbs(), before);
    EXPECT_TRUE(shop.View().FailurePopup->ActiveSelf());
    // The refused title, as opposed to the pending one in the tests below. The player must be able
    // to tell "no" from "not yet".
    EXPECT_EQ(shop.FailureTitle(), Translated("store_screen_failure_title"));
    // Not confirmed: the store keeps the payment.
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"pending", 1}}));
}

// One game stays open throughout. While the server is away the payment must wait with the pending
// message, and once it is back the orbs must come without another press.
TEST(OnlineReceipts, WithTheServerDownAPaidPurchaseWaitsAndIsGrantedWhenItReturns) {
    const fs::path a = Device("receipt-server-down", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    Shop shop(server, a);
    ASSERT_TRUE(shop.ToHub());
    const int before = shop.Orbs();
    ASSERT_TRUE(shop.OpenStore());
    server.Kill();
    ASSERT_TRUE(shop.Buy(kPack));
    shop.Frames(60 * 8);  // beyond the request time-out
    EXPECT_EQ(shop.Orbs(), before);
    EXPECT_TRUE(shop.View().FailurePopup->ActiveSelf());
    EXPECT_EQ(shop.FailureTitle(), Translated("store_screen_pending_title"));
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"pending", 1}}));
    // Closes the message first; the later grant has to come with the popup already gone.
    shop.View().CloseFailurePopup->Press();

    server.Start();
    shop.Frames(60 * 12);  // the sign-in retry, then the check's own
    EXPECT_EQ(shop.Orbs(), before + kPackOrbs);
    EXPECT_EQ(shop.SavedOrbs(), before + kPackOrbs);
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"delivered", 1}}));
}

// The server runs but has no store key. That says nothing about the receipt, so the game must
// treat it like an outage and keep the payment.
TEST(OnlineReceipts, AServerWithoutTheStoresKeyLeavesThePaymentPendingNotRefused) {
    const fs::path a = Device("receipt-no-key", "a");
    LiveServer server;  // answers 501: it cannot verify anything
    Shop shop(server, a);
    ASSERT_TRUE(shop.ToHub());
    const int before = shop.Orbs();
    ASSERT_TRUE(shop.OpenStore());
    ASSERT_TRUE(shop.Buy(kPack));
    shop.Frames(60 * 6);
    EXPECT_EQ(shop.Orbs(), before);
    EXPECT_EQ(shop.FailureTitle(), Translated("store_screen_pending_title"));
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"pending", 1}}));
}

TEST(OnlineReceipts, APurchaseStillWaitingAtQuitIsGrantedOnceAfterTheNextStart) {
    const fs::path a = Device("receipt-restart", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    const int before = BuyWhileTheServerIsDown(server, a);
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"pending", 1}}));
    server.Start();
    // The first run grants the waiting payment; the second proves that another start does not
    // grant it again.
    for (int run = 0; run < 2; ++run) {
        Shop shop(server, a);
        ASSERT_TRUE(shop.ToHub());
        shop.Frames(60 * 3);
        EXPECT_EQ(shop.Orbs(), before + kPackOrbs) << "run " << run;
    }
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"delivered", 1}}));
}

TEST(OnlineReceipts, ARecordAlteredAfterTheStoreSignedItIsRefused) {
    const fs::path a = Device("receipt-altered", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    const int before = BuyWhileTheServerIsDown(server, a);
    // The waiting payment claims the biggest pack instead.
    EditLedger(a, [](nlohmann::json& entry) {
        // The product is changed both in the entry and in the signed text, so the two agree with
        // each other. The signature is left as it was and no longer fits the text, which is what
        // the server must notice.
        entry["productId"] = "orbs_pack_large";
        // The purchase data is JSON kept as a string, because the signature covers its exact text.
        // It is parsed, changed and written back as a string.
        auto record = nlohmann::json::parse(entry.at("purchaseData").get<std::string>());
        record["productId"] = "orbs_pack_large";
        entry["purchaseData"] = record.dump();
    });
    server.Start();
    Shop shop(server, a);
    ASSERT_TRUE(shop.ToHub());
    shop.Frames(60 * 3);
    EXPECT_EQ(shop.Orbs(), before);
    // Still pending, not delivered: a refused receipt is not confirmed to the store.
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"pending", 1}}));
}

TEST(OnlineReceipts, WithOnlinePlayOffNoPaymentIsTakenAndNothingIsSent) {
    const fs::path a = Device("receipt-switch", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    // Read after the server has started and before the game has, so everything the game might send
    // counts.
    const long requests = RequestsAnswered(server.Port());
    Shop shop(server, a, false);
    ASSERT_TRUE(shop.ToHub());
    const int before = shop.Orbs();
    ASSERT_TRUE(shop.OpenStore());
    EXPECT_FALSE(shop.Buy(kPack)) << "no payment sheet while receipts cannot be checked";
    shop.Frames(60 * 6);
    EXPECT_TRUE(shop.View().FailurePopup->ActiveSelf());
    EXPECT_EQ(shop.Orbs(), before);
    // An empty ledger shows that no payment was taken at all, which is stronger than one left
    // waiting.
    EXPECT_TRUE(LedgerStates(a).empty());
    EXPECT_EQ(RequestsAnswered(server.Port()), requests);
}

// Uses the real button on the settings screen instead of calling the session, then tries a save,
// an event and a purchase, and restarts. The request count must stand still from the moment the
// switch is off.
TEST(OnlineReceipts, TheSettingsScreensSwitchKeepsEverythingOnTheDeviceAcrossARestart) {
    const fs::path a = Device("settings-switch", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    long requests = 0;
    {
        Shop shop(server, a);
        ASSERT_TRUE(shop.ToHub());
        ASSERT_TRUE(shop.root->Online()->IsSignedIn());
        shop.Frames(60);
        // The player turns online play off on the settings screen.
        auto* hub = shop.root->Scene().FindObjectOfType<UI::UpgradeView>();
        ASSERT_TRUE(hub);
        hub->SettingsButton->Press();
        ASSERT_TRUE(RunOnlineUntil(*shop.root, MainMachineState::SETTINGS, 120));
        shop.Frames(30);
        auto* settings = shop.root->Scene().FindObjectOfType<UI::SettingsView>();
        // The row must be showing, or the press below would test a button the player cannot reach.
        ASSERT_TRUE(settings && settings->OnlineRow->ActiveSelf());
        settings->OnlineButton->Press();
        EXPECT_FALSE(shop.root->Online()->IsOn());
        settings->CloseButton->Press();
        ASSERT_TRUE(RunOnlineUntil(*shop.root, MainMachineState::UPGRADE, 120));
        shop.Frames(2);
        // Read two frames after the switch, as the sign-in and first saves were sent while online
        // play was still on. Everything after this point must add nothing.
        requests = RequestsAnswered(server.Port());

        // All that would go out: a save, events, a purchase.
        auto save = shop.root->Machine()->GetData<Model::SaveFile::PersistentData>();
        save->gameProgress.Coins.SetValue(4242);
        Model::SaveFile::PersistentData::Save(*save);
        Corvane::Runtime::CvMain::Inst()->Platform().AnalyticsEvents().RecordEvent("kept_here", {});
        ASSERT_TRUE(shop.OpenStore());
        EXPECT_FALSE(shop.Buy(kPack)) << "no payment while receipts cannot be checked";
        shop.Frames(60 * 10);
    }
    // A second game on the same folder: the switch must be off before its first frame, or its
    // start would already sign in.
    Shop again(server, a);
    EXPECT_FALSE(again.root->Online()->IsOn());
    ASSERT_TRUE(again.ToHub());
    again.Frames(60 * 10);
    EXPECT_EQ(RequestsAnswered(server.Port()), requests);
    EXPECT_TRUE(LedgerStates(a).empty());
}

TEST(OnlineReceipts, APaymentWaitingWhileOnlinePlayIsOffIsCheckedOnlyOnceItIsOnAgain) {
    const fs::path a = Device("receipt-switch-pending", "a");
    LiveServer server(Trusting(StoreKeyOf(a)));
    Shop shop(server, a);
    ASSERT_TRUE(shop.ToHub());
    const int before = shop.Orbs();
    ASSERT_TRUE(shop.OpenStore());
    server.Kill();
    ASSERT_TRUE(shop.Buy(kPack));
    // The player switches online play off; the server comes back meanwhile.
    shop.root->Online()->Set(false);
    server.Start();
    // Counted only once the server is up again, so its own start does not disturb the comparison.
    const long requests = RequestsAnswered(server.Port());
    // Long enough for a retry to fire if one were still running. The server would answer now, so
    // only the switch holds the payment back.
    shop.Frames(60 * 12);
    EXPECT_EQ(RequestsAnswered(server.Port()), requests);
    EXPECT_EQ(shop.Orbs(), before);
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"pending", 1}}));

    // Turning the switch on is enough: the waiting payment is checked in the same session, without
    // a restart or another press.
    shop.root->Online()->Set(true);
    shop.Frames(60 * 3);
    EXPECT_EQ(shop.Orbs(), before + kPackOrbs);
    EXPECT_EQ(LedgerStates(a), (std::map<std::string, int>{{"delivered", 1}}));
}

}  // namespace
}  // namespace Ombrel::App::Testing
