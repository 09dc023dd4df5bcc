// ads_component_test.cpp -- the advert component over the embedded network: availability,
// reloads with a growing delay, rewarded showings and their messages, interstitials.
#include <gtest/gtest.h>

#include "app/shell/main_state_behaviors.h"
#include "model/progress/persistent_data.h"
#include "monetisation/ads/ad_info.h"
#include "monetisation/ads/ad_monitor_behaviour.h"
#include "monetisation/ads/interstitial_ad_screen_behaviour.h"
#include "monetisation/ads/rewarded_ad.h"
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"
#include "tests/app/shell/main_state_fakes.h"
#include "tests/monetisation/ads/ads_fixture.h"

namespace {

using namespace Ombrel::Controllers::MainMachine;
using Ombrel::Controllers::AdInfo;
using Ombrel::Controllers::RewardedAd;
using Ombrel::Controllers::MainMachine::testing::ControlFake;
using namespace AdsTest;

template <typename T>
Ombrel::Util::ModularStateMachine::BehaviorType Running() {
    return Ombrel::Util::ModularStateMachine::BehaviorType::Of<T>();
}

// Collects in answers each availability reply the machine sends. The handler captures this, which
// holds because every test keeps its AdsFixture as a local that is destroyed before the test
// object.
class AdvertsTest : public ::testing::Test {
protected:
    void StartTitle(AdsFixture& a) {
        a.f.behaviors.Provide<AdMonitorBehaviour>().Provide<ControlFake<"TitleScreenBehaviour">>();
        a.f.Start(MainMachineState::TITLE, [](MainMachineMsm& m) {
            // The save object lives in the machine's data, where the interstitial test later finds
            // it to set disableAds.
            m.SetData<Ombrel::Model::SaveFile::PersistentData>(
                std::make_shared<Ombrel::Model::SaveFile::PersistentData>());
        });
        a.f.machine->AddMessageHandler<AdAvailableMsg>(
            [this](const AdAvailableMsg& m) { answers.push_back(m.Available); });
    }
    void Check(AdsFixture& a) { a.f.machine->SendMessage(CheckAdAvailavilityMsg{}); }
    void ShowRewarded(AdsFixture& a) {
        ::AdsTest::SetParam(*a.f.machine, std::make_shared<AdInfo>("DoubleReward", "victory"));
        // The AdInfo has to be set before this call, because the parameter is kept for the next
        // state change.
        a.f.machine->AddFloatingBehavior<RewardedAdScreenBehaviour>();
    }
    std::vector<bool> answers;
};

TEST_F(AdvertsTest, CheckBeforeAnyLoadAnswersFalseAndALaterLoadSendsNothing) {
    AdsFixture a;
    StartTitle(a);
    // The reply arrives inside SendMessage; no frame runs before answers is read.
    Check(a);  // the network has not even started
    ASSERT_EQ(answers, std::vector<bool>{false});

    // Runs 30 frames, half a second at 60 a second, which covers the 0.05 s start-up and the 0.1 s
    // load set by FastAds.
    a.StartAds();  // loads the rewarded unit
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a load answers no question by itself";
    Check(a);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AdvertsTest, WithoutFillReloadsWaitLongerEachTimeInsteadOfSpinning) {
    AdsSettings settings = FastAds();
    // No load request gets an advert, so every load ends in a retry.
    settings.network.fillRate = 0.0;
    AdsFixture a(settings);
    StartTitle(a);
    // Init is called without StartAds and its 30 frames, so the loop below samples the wait from
    // the first frame on.
    a.ads->Init();

    std::vector<double> delays;
    double last = 0.0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        a.f.Frames(1);
        const double wait = a.ads->RewardedRetryIn();
        // The wait counts down between retries, so a rise means a new delay has just been set, and
        // its value at that frame is close to the full delay. The small margin ignores rounding.
        if (wait > last + 1e-9)
            delays.push_back(wait);
        last = wait;
    }
    ASSERT_GE(delays.size(), 4u);
    // The delay doubles each time. 1, 2, 4 and 8 s add up to 15 s, so all four start well within
    // the 40 s simulated; the tolerance allows for about three frames.
    EXPECT_NEAR(delays[0], 1.0, 0.05);
    EXPECT_NEAR(delays[1], 2.0, 0.05);
    EXPECT_NEAR(delays[2], 4.0, 0.05);
    EXPECT_NEAR(delays[3], 8.0, 0.05);
    // Two units, one load each per retry: a handful in 40 s, not one per frame.
    EXPECT_LE(a.ads->Network().LoadsRequested(), 14);
    Check(a);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// One row of the parameterised test; name also becomes the end of the test's name, so it may hold
// only letters, digits and underscores.
struct ShowCase {
    const char* name;
    double closeAfterSeconds;  // the countdown is 1 s
    bool giveReward;
    const char* message;  // null: no message box
};

class RewardedShowing : public AdvertsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RewardedShowing, ClosesWithTheRewardOnlyWhenWatchedAndExplainsASkip) {
    const ShowCase c = GetParam();
    AdsFixture a;
    StartTitle(a);
    a.StartAds();
    // Recording starts before the showing, so no closing message can be missed.
    a.RecordClosedMessages();
    ShowRewarded(a);
    a.f.Frames(1);
    ASSERT_NE(a.Advert(), nullptr);

    // At 60 frames a second, 0.5 s runs 31 frames and presses close during the countdown; 1.2 s
    // runs 73, past the 60 frames it lasts.
    a.CloseAdvertAfter(c.closeAfterSeconds);
    EXPECT_EQ(a.Advert(), nullptr);
    if (c.message != nullptr) {
        PopupKit::MessageBox* box = a.MessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->message->GetText(), c.message);
        EXPECT_TRUE(a.closed.empty()) << "the advert is over only when Ok is pressed";
        EXPECT_TRUE(a.f.machine->IsFloating(Running<RewardedAdScreenBehaviour>()));
        box->buttons.at(0)->Press();
        a.f.Frames(1);
    } else {
        EXPECT_EQ(a.MessageBox(), nullptr);
    }
    // Comparing the whole list also proves that the closing message was sent exactly once.
    EXPECT_EQ(a.closed, std::vector<bool>{c.giveReward});
    EXPECT_FALSE(a.f.machine->IsFloating(Running<RewardedAdScreenBehaviour>()));
    // The scene's clock must be back at normal speed, or the game would stay slowed or stopped
    // after the advert.
    EXPECT_EQ(a.f.scene.GetTime().TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedShowing,
                         ::testing::Values(ShowCase{"Skipped", 0.5, false,
                                                    RewardedAd::kTextNotWatched},
                                           ShowCase{"Watched", 1.2, true, nullptr}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AdvertsTest, AnAdvertThatCannotBeShownSaysSoAndClosesUnwatched) {
    AdsSettings settings = FastAds();
    // Here the showing fails rather than the load, so the message comes from a different path than
    // a missing advert.
    settings.network.failShows = true;
    AdsFixture a(settings);
    StartTitle(a);
    a.StartAds();
    a.RecordClosedMessages();
    ShowRewarded(a);
    a.f.Frames(2);
    PopupKit::MessageBox* box = a.MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->message->GetText(), RewardedAd::kTextLoadProblem);
    box->Press(0);
    a.f.Frames(1);
    EXPECT_EQ(a.closed, std::vector<bool>{false});
}

TEST_F(AdvertsTest, InterstitialClosesAtOnceAndShowsNothingWhenAdvertsWereBoughtOff) {
    for (bool disableAds : {false, true}) {
        AdsFixture a;
        StartTitle(a);
        a.StartAds();
        // Set before the behaviour is added, since the behaviour does its work on entry.
        a.f.machine->GetData<Ombrel::Model::SaveFile::PersistentData>()->gameProgress.disableAds =
            disableAds;
        int closed = 0;
        a.f.machine->AddMessageHandler<InterstitialClosedMsg>([&](const auto&) { ++closed; });
        a.f.machine->AddFloatingBehavior<InterstitialAdScreenBehaviour>();
        EXPECT_EQ(closed, 1) << "sent within the entry";
        // One comparison covers both passes: an advert must be up when disableAds is false, and
        // none when it is true.
        EXPECT_EQ(a.Advert() != nullptr, !disableAds);
        a.f.Frames(2);
        // Two frames are far less than the 0.5 s an interstitial lasts, so the behaviour leaves
        // without waiting for the advert to end.
        EXPECT_FALSE(a.f.machine->IsFloating(Running<InterstitialAdScreenBehaviour>()));
    }
}

}  // namespace
