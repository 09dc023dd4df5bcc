// spin_wheel_test.cpp -- the spin wheel and prize screens on the real machine with the
// advert component on the embedded network, a fixed wall clock and stored settings of their
// own: the cool-down, which boosters the wheel offers, where a spin lands, the prize and the
// spin-again cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>
#include <string>

#include "engine/localisation/localisation.h"
#include "engine/settings/settings.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "model/gameplay/rewards/boosters.h"
#include "model/gameplay/wheel/last_spin_text.h"
#include "model/gameplay/wheel/wheel_geometry.h"
#include "model/progress/persistent_data.h"
#include "monetisation/ads/ad_monitor_behaviour.h"
#include "save/persistence/persistence.h"
#include "screens/common/stored_settings.h"
#include "screens/common/view_builder.h"
#include "screens/common/wall_clock.h"
#include "screens/spin_wheel/booster_views.h"
#include "screens/spin_wheel/boosters_reward_behaviour.h"
#include "screens/spin_wheel/spin_wheel_behaviour.h"
#include "tests/app/shell/main_state_fakes.h"
#include "tests/monetisation/ads/ads_fixture.h"

namespace {

using namespace Ombrel::Controllers::MainMachine;
using Ombrel::Controllers::StoredSettings;
using Ombrel::Controllers::WallClock;
using Ombrel::Controllers::MainMachine::testing::ControlFake;
using Ombrel::Controllers::MainMachine::testing::PlainFake;
using Ombrel::Model::Constants;
using Ombrel::Model::GameConfig;
using Ombrel::Model::Gameplay::RemoteInt;
using Ombrel::Model::SaveFile::DateTime;
using Ombrel::Model::SaveFile::PersistentData;
using Ombrel::UI::BoosterRewardsView;
using Ombrel::UI::BoosterView;
using Ombrel::UI::SpinWheel;

// Plays the wheel and prize screens on the state machine at this fixed noon, with adverts from the
// embedded network. Enter prepares the config, adverts, save, clock and settings, then starts in
// the wheel's state; SpinAndStop carries a test from there to the prize screen, where Collect ends
// the visit and the advert button leads back to the wheel. Stored spins, active boosters and
// changes to the config must be set before Enter. Winners are checked by comparing the prize's
// text with the wedge under the pointer.
const DateTime kNow = *Ombrel::Model::Gameplay::LocalDateTime(2026, 12, 26, 12, 0, 0);

// Counts back from kNow, not from the movable `now`: Ago(5, 20) takes off 19,200 seconds and gives
// 06:40.
DateTime Ago(int hours, int minutes) {
    DateTime t = kNow;
    t.ticks -= (hours * 3600LL + minutes * 60LL) * DateTime::kTicksPerSecond;
    return t;
}

// Terms that show themselves, so a test reads which text a screen chose.
void UseTermLanguage() {
    // The descriptions equal the boosters' names without their "booster_" prefix, so a test gets
    // the expected prize text from a name with substr(8).
    auto& loc = engine::Localisation::Shared();
    loc.LoadLanguage("terms", R"({
        "spin_wheel_spin": "SPIN", "spin_wheel_stop": "STOP",
        "booster_gold_description": "gold", "booster_power_description": "power",
        "booster_shots_description": "shots", "booster_sight_description": "sight",
        "booster_orbs_description": "orbs", "booster_orbs_big_description": "orbs_big"
    })");
    loc.SetLanguage("terms");
}

class SpinWheelScreens : public ::testing::Test {
protected:
    // Only the advert, wheel and prize behaviours are real; the blurred background and the hub are
    // fakes, enough for the machine to change state. Orbs start at 0, so later totals are exactly
    // what the prizes paid.
    void SetUp() override {
        static const Ombrel::Model::DesignerData data =
            Ombrel::Model::LoadDesignerData(BB_DATA_DIR);
        designer = &data;
        UseTermLanguage();
        Ombrel::Model::SaveFile::Persistence::Configure({a.folder.Path(), nullptr, false});
        a.f.views.Register("BoosterView", Ombrel::UI::BuiltOnWakeTemplate<BoosterView>(
                                              Ombrel::UI::BuildBoosterView));
        a.f.views.Register("BoostersReward", Ombrel::UI::BuiltOnWakeTemplate<BoosterRewardsView>(
                                                 Ombrel::UI::BuildBoosterRewardsView));
        a.f.behaviors.Provide<AdMonitorBehaviour>()
            .Provide<PlainFake<"MenusBlurredBackgroundBehaviour">>()
            .Provide<SpinWheelBehaviour>()
            .Provide<BoostersRewardBehaviour>()
            .Provide<ControlFake<"UpgradeScreenBehaviour">>();
        save->gameProgress.currentStage = 6;
        save->gameProgress.Orbs.SetValue(0);
    }
    // Clears the global config and persistence, which would otherwise outlast the test's folder.
    void TearDown() override {
        Constants::Config.reset();
        Ombrel::Model::SaveFile::Persistence::Configure({});
    }

    // The order matters: the frequency and `alter` change the copy before Initialize works on it,
    // and only then does it become the global config. Adverts start before the machine, so the
    // wheel opens with them running.
    void Enter(int frequencyHours = 8) {
        auto config = std::make_shared<GameConfig>(designer->config);
        config->BoostersFrequencyInHours = RemoteInt::Fixed(frequencyHours);
        if (alter)
            alter(*config);
        config->Initialize();
        Constants::Config = config;
        a.StartAds();
        a.f.Start(MainMachineState::BOOSTERS, [&](MainMachineMsm& m) {
            m.SetData<PersistentData>(save);
            auto clock = std::make_shared<WallClock>();
            // Captures `this` alone, because the clock lives on after Enter's locals are gone.
            clock->now = [this] { return now; };
            m.SetData<WallClock>(clock);
            auto stored = std::make_shared<StoredSettings>();
            stored->settings = settings;
            m.SetData<StoredSettings>(stored);
        });
        a.f.Frames(2);
    }

    BoosterView* Wheel() { return a.f.machine->GetData<BoosterView>().Get(); }
    // Null until a prize screen has registered its view, so that tests can assert on it.
    BoosterRewardsView* Prize() {
        return a.f.machine->HasData(Ombrel::Util::QualifiedNameOf<BoosterRewardsView>())
                   ? a.f.machine->GetData<BoosterRewardsView>().Get()
                   : nullptr;
    }
    MainMachineState Current() {
        return static_cast<MainMachineState>(a.f.machine->CurrentStateId());
    }
    // A button that is itself active under a hidden parent counts as not shown.
    static bool Shown(const engine::Handle<engine::ui::Button>& b) {
        return b.Get() != nullptr && b->GetObject().ActiveInHierarchy();
    }
    // Keeps the order of the wedges, so an index from DrawnWedgeUnderPointer or from the stop
    // table picks the matching name.
    std::vector<std::string> WheelBoosters() {
        std::vector<std::string> names;
        for (const auto& w : Wheel()->Wheel->Wedges())
            names.push_back(w.Booster->name);
        return names;
    }
    // Presses Spin, waits for Stop, places the wheel at `stopAt` (if given) and presses Stop;
    // returns once the prize screen shows.
    void SpinAndStop(std::optional<float> stopAt = std::nullopt) {
        BoosterView* view = Wheel();
        // A failed ASSERT leaves only this helper; the calling test carries on, so its own checks
        // still run.
        ASSERT_TRUE(view->SpinButton->IsInteractable());
        view->SpinButton->Press();
        // One button serves as Spin and Stop, so its text tells when stopping is possible. The
        // limit of 600 frames turns a stuck wheel into a failure instead of a hang.
        for (int i = 0; i < 600 && view->SpinButtonText->GetText() != "STOP"; ++i)
            a.f.Frames(1);
        ASSERT_EQ(view->SpinButtonText->GetText(), "STOP");
        ASSERT_TRUE(view->SpinButton->IsInteractable());
        // Placed directly before the press, with no frame between, so the wheel cannot turn away
        // from the angle.
        if (stopAt)
            view->Wheel->SetRotation(*stopAt);
        view->SpinButton->Press();
        for (int i = 0; i < 1200 && Current() != MainMachineState::BOOSTERS_REWARD; ++i)
            a.f.Frames(1);
        ASSERT_EQ(Current(), MainMachineState::BOOSTERS_REWARD);
        a.f.Frames(2);
    }
    // The wedge whose drawn sector holds the pointer (straight up from the centre), read from
    // the wedge images' own turns and fills, not from the wheel's bookkeeping.
    int DrawnWedgeUnderPointer() {
        SpinWheel& wheel = *Wheel()->Wheel.Get();
        const float z = wheel.Rotation();
        const auto& images = wheel.WedgeImages();
        for (std::size_t i = 0; i < images.size(); ++i) {
            const auto* elem = images[i].Get();
            // With six equal wedges and the wheel at 210, a wedge turned to 0 gives 210 + 0 - 180
            // = 30, inside its 60 degrees. At 270 the same wedge gives 90 and misses, while one
            // turned to 300 gives 390, wrapped to 30, and is hit.
            const float start = elem->GetObject().GetTransform().LocalEulerAngles().z;
            // Clockwise from the wedge's origin (its bottom) round to the top.
            const float cw = Ombrel::Model::Gameplay::NormalizeDegrees(z + start - 180.0f);
            // The small tolerance lets both neighbours match on a border, and the first in order
            // is returned. The answer is therefore only meaningful away from borders.
            if (cw <= elem->Wedge->fillAmount * 360.0f + 1e-3f)
                return static_cast<int>(i);
        }
        // No drawn sector covers the pointer; callers must check for this before using the result
        // as an index.
        return -1;
    }
    std::string PrizeName() { return Prize()->BoosterDescription->GetText(); }

    AdsTest::AdsFixture a;
    const Ombrel::Model::DesignerData* designer = nullptr;
    std::shared_ptr<PersistentData> save = std::make_shared<PersistentData>();
    // Built from the fixture's folder, so `a` has to be declared above it.
    std::shared_ptr<engine::Settings> settings =
        std::make_shared<engine::Settings>(a.folder.Path() / "settings.json");
    DateTime now = kNow;
    // Left empty unless a test sets it; Enter then skips the call.
    std::function<void(GameConfig&)> alter;
};

// The spin at 06:40 plus eight hours frees the wheel at 14:40, which from noon leaves 02:40:00.
TEST_F(SpinWheelScreens, EightHoursAfterASpinFiveTwentyAgoSpinIsOffForTwoForty) {
    settings->SetString(SpinWheelBehaviour::LAST_BOOSTER,
                        Ombrel::Model::Gameplay::FormatLastSpin(Ago(5, 20)));
    Enter(8);
    BoosterView* view = Wheel();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->SpinButton->IsInteractable());
    EXPECT_TRUE(view->NextSpinTimer->ActiveSelf());
    EXPECT_EQ(view->NextSpinTimerText->GetText(), "02:40:00");
    // The clock moves on a minute, yet the label keeps its text: the time left is worked out on
    // entry and not counted down.
    now.ticks += 60 * DateTime::kTicksPerSecond;
    a.f.Frames(30);
    EXPECT_EQ(view->NextSpinTimerText->GetText(), "02:40:00") << "computed once";
    // Invoking the event goes past the button's own interactable check, so the behaviour itself
    // has to refuse.
    view->SpinButton->onClick.Invoke();  // a press the button would refuse does nothing
    a.f.Frames(10);
    EXPECT_FALSE(view->Wheel->IsSpinning());
}

TEST_F(SpinWheelScreens, AnOldDeviceFormIsReadAndAFutureSpinLocksOnePeriodAtMost) {
    // The same moment as Ago(5, 20) in another notation, so it must give the same 02:40:00.
    settings->SetString(SpinWheelBehaviour::LAST_BOOSTER, "12/26/2026 6:40:00 AM");
    Enter(8);
    EXPECT_EQ(Wheel()->NextSpinTimerText->GetText(), "02:40:00");
    // Leaving for the hub and coming back makes the wheel read the settings again.
    a.f.machine->ChangeState(MainMachineState::UPGRADE);
    a.f.Frames(2);
    settings->SetString(SpinWheelBehaviour::LAST_BOOSTER, "2027-06-01T10:00:00");
    a.f.machine->ChangeState(MainMachineState::BOOSTERS);
    a.f.Frames(2);
    // Taken literally, a spin in June 2027 would lock the wheel for months. It is replaced by the
    // current time, so the wait is one full period of eight hours.
    EXPECT_EQ(Wheel()->NextSpinTimerText->GetText(), "08:00:00");
    EXPECT_EQ(settings->GetString(SpinWheelBehaviour::LAST_BOOSTER), "2026-12-26T12:00:00")
        << "the clock went back: the spin counts from now";
}

TEST_F(SpinWheelScreens, AnActiveBoosterIsMissingAndAnInstantOneIsAlwaysThere) {
    const auto& boosters = designer->config.Boosters;
    // Searches the designer data because the global config is not set until Enter. The name must
    // exist there, as the result is dereferenced directly.
    auto find = [&](const char* name) {
        return *std::find_if(boosters.begin(), boosters.end(),
                             [&](const auto& b) { return b->name == name; });
    };
    Ombrel::Model::Gameplay::BoosterLifecycle::Grant(*find("booster_gold"), *save, Ago(0, 5));
    Ombrel::Model::Gameplay::BoosterLifecycle::Grant(*find("booster_orbs"), *save, Ago(0, 5));
    Enter();
    const auto names = WheelBoosters();
    EXPECT_EQ(std::count(names.begin(), names.end(), "booster_gold"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "booster_orbs"), 1) << "instant: never active";
    // Exactly one wedge is missing, so gold went and nothing else did.
    EXPECT_EQ(names.size(), boosters.size() - 1);
    EXPECT_TRUE(Wheel()->SpinButton->IsInteractable()) << "no stored spin: free";
    EXPECT_FALSE(Wheel()->NextSpinTimer->ActiveSelf());
}

struct Stop {
    float rotation;
    int wedge;  // of six wedges of 60 degrees
};

// Joins the screens' fixture to the table, so that each angle runs as a test of its own on a fresh
// wheel.
class SpinWheelStops : public SpinWheelScreens, public ::testing::WithParamInterface<Stop> {};

// Stopping at full speed with a deceleration that ends in one step leaves the wheel exactly
// where it was stopped, so the table can name borders.
TEST_P(SpinWheelStops, AFullSpinWinsTheWedgeTheFinalRotationShows) {
    Enter();
    SpinWheel& wheel = *Wheel()->Wheel.Get();
    ASSERT_EQ(wheel.RemainingWedges(), 6);
    // One fixed step now takes off the whole top speed: with a step of 0.02 s, a speed v gets a
    // deceleration of 50v, and 50v * 0.02 = v. With a gentler value the wheel would roll on past
    // the angle under test.
    wheel.SpinDeceleration = wheel.MaxSpinSpeed / a.f.scene.GetTime().FixedDeltaTime();
    SpinAndStop(GetParam().rotation);
    EXPECT_NEAR(wheel.Rotation(), GetParam().rotation, 1e-3f);
    const int expected = GetParam().wedge;
    EXPECT_EQ(PrizeName(), WheelBoosters()[static_cast<std::size_t>(expected)].substr(8))
        << GetParam().rotation;
    // Borders lie at multiples of 60 from 180, and adding 360 keeps fmod's argument positive. 240
    // gives 420 and remainder 0, so the picture is not asked; 210 gives 390 and remainder 30, so
    // it is.
    if (std::fmod(GetParam().rotation - 180.0f + 360.0f, 60.0f) != 0.0f) {
        EXPECT_EQ(DrawnWedgeUnderPointer(), expected) << "the picture agrees";
    }
}

// Centres run from 210 in steps of 60, so wedge 3 sits at 390, which is 30. The border at 240 goes
// to wedge 0 and the one at 300 to wedge 1, but 180, where the circle closes, goes to wedge 0 and
// not to 5; 179.99 still belongs to 5.
INSTANTIATE_TEST_SUITE_P(FinalAngles, SpinWheelStops,
                         ::testing::Values(Stop{210, 0}, Stop{270, 1}, Stop{330, 2}, Stop{30, 3},
                                           Stop{90, 4}, Stop{150, 5},
                                           // borders: the wedge before (clockwise) wins
                                           Stop{180, 0}, Stop{240, 0}, Stop{300, 1}, Stop{0, 2},
                                           Stop{60, 3}, Stop{120, 4},
                                           // just past a border
                                           Stop{240.01f, 1}, Stop{179.99f, 5}));

TEST_F(SpinWheelScreens, ANaturalSpinAcceleratesHoldsSlowsAndWinsTheWedgeUnderThePointer) {
    Enter();
    SpinWheel& wheel = *Wheel()->Wheel.Get();
    wheel.SetRotation(17.0f);
    const int ticksBefore = wheel.Ticks();
    SpinAndStop();
    EXPECT_FALSE(wheel.IsAnimating());
    EXPECT_LE(wheel.StartSpinSpeed, 0.0f) << "the next spin starts from rest";
    // The speed may drop below zero by no more than one 0.02 s step of deceleration, which shows
    // that the wheel stopped in the very step that used up its speed.
    EXPECT_GT(wheel.StartSpinSpeed, -wheel.SpinDeceleration * 0.02f - 1e-3f);
    const int drawn = DrawnWedgeUnderPointer();
    // Guards the index below, where -1 would turn into a huge unsigned number.
    ASSERT_GE(drawn, 0);
    EXPECT_EQ(PrizeName(), WheelBoosters()[static_cast<std::size_t>(drawn)].substr(8));
    // More than six clicks on six wedges means the wheel made over a full turn.
    EXPECT_GT(wheel.Ticks() - ticksBefore, 6) << "a click per wedge passing";
    EXPECT_TRUE(settings->HasKey(SpinWheelBehaviour::LAST_BOOSTER));
    EXPECT_EQ(settings->GetString(SpinWheelBehaviour::LAST_BOOSTER), "2026-12-26T12:00:00");
}

TEST_F(SpinWheelScreens, OneWedgeLeftOffersNoMoreBoosters) {
    alter = [](GameConfig& c) {
        // Runs inside Enter before the config is initialised, so the wheel is built from the orbs
        // booster alone.
        std::erase_if(c.Boosters, [](const auto& b) { return b->name != "booster_orbs"; });
    };
    Enter();
    ASSERT_EQ(Wheel()->Wheel->RemainingWedges(), 1);
    SpinAndStop();
    a.f.Frames(30);
    ASSERT_NE(Prize(), nullptr);
    EXPECT_FALSE(Shown(Prize()->MoreBoostersButton)) << "an advert is loaded, but one wedge";
    Prize()->CollectButton->Press();
    a.f.Frames(2);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // The count began at 0, so a prize applied twice would show as 30.
    EXPECT_EQ(save->gameProgress.Orbs.Value(), 15) << "an instant booster, applied once";
    EXPECT_TRUE(save->gameProgress.ActiveBoosterIds().empty());
}

TEST_F(SpinWheelScreens, SpinAgainNeverOffersTheSameBoosterTwiceInOneVisit) {
    Enter();
    std::set<std::string> won;
    int spins = 0;
    // Each pass wins one prize and trades an advert for another spin; the loop ends when the prize
    // screen stops offering one.
    for (;;) {
        SpinAndStop();
        ++spins;
        const std::string prize = PrizeName();
        EXPECT_TRUE(won.insert(prize).second) << prize << " won twice";
        a.f.Frames(30);
        if (!Shown(Prize()->MoreBoostersButton))
            break;
        Prize()->MoreBoostersButton->Press();
        // Granted before the advert shows.
        const size_t grantedCount = won.size();
        // `won` already holds the prize just inserted, so the right side is true and something
        // must have been granted, whether orbs or a timed booster.
        EXPECT_EQ(
            save->gameProgress.Orbs.Value() > 0 || !save->gameProgress.ActiveBoosterIds().empty(),
            grantedCount > 0);
        // Long enough for the advert to pay its reward, which leads back to the wheel; the next
        // test closes it at 0.2 and ends up at the hub.
        a.CloseAdvertAfter(1.2);
        ASSERT_EQ(Current(), MainMachineState::BOOSTERS);
        SpinWheel& wheel = *Wheel()->Wheel.Get();
        // The won wedge is removed with an animation, and the fills are only summed once that has
        // finished.
        for (int i = 0; i < 60 && wheel.IsAnimating(); ++i)
            a.f.Frames(1);
        ASSERT_FALSE(wheel.IsAnimating());
        // The removal leaves a closed circle of the remaining wedges.
        float sum = 0.0f;
        for (const auto& elem : wheel.WedgeImages())
            sum += elem->Wedge->fillAmount;
        EXPECT_NEAR(sum, 1.0f, 1e-5f);
        EXPECT_EQ(wheel.RemainingWedges(), 6 - spins);
        EXPECT_EQ(Wheel()->SpinButtonText->GetText(), "SPIN");
        EXPECT_TRUE(Wheel()->SpinButton->IsInteractable()) << "no cool-down for a spin again";
        // Stops the loop if the wheel never runs out of wedges.
        ASSERT_LT(spins, 10);
    }
    // Five spins leave one wedge; the sixth wins it, and with no other booster to offer the loop
    // ends.
    EXPECT_EQ(spins, 6) << "each booster once, then one wedge and no more offers";
    Prize()->CollectButton->Press();
    a.f.Frames(2);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // Six prizes are four timed boosters and two lumps of orbs. The last one is granted by
    // Collect, the earlier ones when the advert button was pressed.
    EXPECT_EQ(save->gameProgress.ActiveBoosterIds().size(), 4u) << "the four timed boosters";
    EXPECT_EQ(save->gameProgress.Orbs.Value(), 15 + 40) << "both lumps of orbs, once each";
}

TEST_F(SpinWheelScreens, AnUnwatchedSpinAgainStillKeepsThePrize) {
    Enter();
    SpinAndStop();
    a.f.Frames(30);
    ASSERT_TRUE(Shown(Prize()->MoreBoostersButton));
    Prize()->MoreBoostersButton->Press();
    a.f.Frames(2);
    // Read after the press and before the advert closes, as the baseline that the abandoned advert
    // must leave alone.
    const auto activeAfterPress = save->gameProgress.ActiveBoosterIds().size();
    const int orbsAfterPress = save->gameProgress.Orbs.Value();
    EXPECT_TRUE(activeAfterPress == 1 || orbsAfterPress > 0) << "granted before the advert";
    a.CloseAdvertAfter(0.2);  // closed before its reward
    // A message may follow the closed advert; it is answered if present, so the machine can move
    // on.
    if (auto* box = a.MessageBox())
        box->Press(0);
    a.f.Frames(3);
    EXPECT_EQ(Current(), MainMachineState::UPGRADE);
    // Unchanged counts show that the prize was neither taken back nor granted a second time.
    EXPECT_EQ(save->gameProgress.ActiveBoosterIds().size(), activeAfterPress);
    EXPECT_EQ(save->gameProgress.Orbs.Value(), orbsAfterPress);
}

}  // namespace
