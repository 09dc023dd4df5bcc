// The event catalogue: names, parameter keys in order, value texts, the experiment pair.
#include "services/events/analytics.h"

#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/services/core/services_fixture.h"

namespace Ombrel::Util {
namespace {

using Corvane::Runtime::Platform::EventParameters;
using Keys = std::vector<std::string>;

// The root exists but Init() has not been called. Most tests can do without it, because the
// recorder takes events whatever the state of the platform.
class AnalyticsCatalogue : public Corvane::Runtime::testing::ServicesFixture {
protected:
    void SetUp() override {
        // The experiment source is static and would carry over from one test to the next, so it is
        // cleared both here and in TearDown().
        Analytics::SetExperimentSource(nullptr);
        CreateRoot(false, true);
    }
    void TearDown() override { Analytics::SetExperimentSource(nullptr); }

    // For tests that expect exactly one event since the last clear. The reference points into
    // `events` and is valid until the list is cleared or grows.
    const EventParameters& Only() {
        EXPECT_EQ(events.size(), 1u);
        return events.back().parameters;
    }
};

// The call is stored rather than made, so the loop can empty the list before each event is sent.
struct CatalogueCase {
    std::function<void()> send;
    std::string name;
    Keys keys;  // before the experiment pair
};

// Shared by the eight reward events, a start and a success for each of four flows, which differ in
// name and context but not in keys.
Keys Flow() {
    return {"context", "game_level",           "wave_number",
            "weapon",  "weapon_upgrade_level", "total_match_time"};
}

TEST_F(AnalyticsCatalogue, EveryEventHasItsNameKeysInOrderAndTheExperimentPair) {
    const std::vector<CatalogueCase> cases = {
        {[] { Analytics::TutorialStart("shield"); }, "tutorial_start", {"tutorial_type"}},
        {[] { Analytics::TutorialEnd("shield"); }, "tutorial_end", {"tutorial_type"}},
        {[] { Analytics::TutorialQuit("backup", "popup_1"); },
         "tutorial_quit",
         {"tutorial_type", "tutorial_step"}},
        {[] { Analytics::IngamePurchase("upgrade", "bullets", 4); },
         "in_game_purchase",
         {"product_type", "product_id", "ammount"}},
        {[] { Analytics::VictoryScreenRVStart(1, 20, "Shotgun", 3, 12.5f); }, "flow_start", Flow()},
        {[] { Analytics::VictoryScreenRVSuccess(1, 11, "Shotgun", 3, 12.5f); }, "flow_end", Flow()},
        {[] { Analytics::MatchLoseRVStart(1, 2, "Shotgun", 3, 0.0f); }, "flow_start", Flow()},
        {[] { Analytics::MatchLoseRVSuccess(1, 2, "Shotgun", 3, 0.0f); }, "flow_end", Flow()},
        {[] { Analytics::MatchReviveRVStart(1, 2, "Shotgun", 3, 0.0f); }, "flow_start", Flow()},
        {[] { Analytics::MatchReviveRVSuccess(1, 2, "Shotgun", 3, 0.0f); }, "flow_end", Flow()},
        {[] { Analytics::BackupPowerUpRVStart(1, 2, "Shotgun", 3, 0.0f); }, "flow_start", Flow()},
        {[] { Analytics::BackupPowerUpRVSuccess(1, 2, "Shotgun", 3, 0.0f); }, "flow_end", Flow()},
        {[] { Analytics::ViewVictoryScreen(4); }, "victory_screen_view", {"game_level"}},
        {[] { Analytics::ViewUpgradesScreen(4); }, "upgrade_screen_view", {"game_level"}},
        {[] { Analytics::ViewWeaponsScreen(4); }, "weapons_screen_view", {"game_level"}},
        {[] { Analytics::StartMatch(4, "Shotgun", 3, "Regular"); },
         "match_start",
         {"game_level", "weapon", "weapon_upgrade_level", "game_mode"}},
        {[] { Analytics::EndMatch(true, 4, 7, "Shotgun", 3, 61.25f, 2, "Endless"); },
         "match_end",
         {"result", "game_level", "last_wave", "weapon", "weapon_upgrade_level", "total_match_time",
          "current_level_try", "game_mode"}},
        {[] { Analytics::CurrencyBalance(150, 3, 4); },
         "currency_balance",
         {"coins", "orbs", "game_level"}},
        {[] { Analytics::IapStart(4, "orbs_pack_1"); }, "iap_start", {"game_level", "bundle_id"}},
        {[] { Analytics::IapSuccess(4, "orbs_pack_1"); },
         "iap_success",
         {"game_level", "bundle_id"}},
        {[] { Analytics::IapFail(4, "orbs_pack_1", "cancelled"); },
         "iap_fail",
         {"game_level", "bundle_id", "reason"}},
    };
    for (const CatalogueCase& c : cases) {
        // Without this the events of earlier cases would add up and the size check would fail from
        // the second case on.
        events.clear();
        c.send();
        // Stops here on a wrong count, because the lines below index the first event.
        ASSERT_EQ(events.size(), 1u) << c.name;
        EXPECT_EQ(events[0].name, c.name);
        Keys keys;
        // The keys are gathered in the order they were sent and compared as a list, so a swapped
        // pair fails just like a missing key.
        for (const auto& [key, value] : events[0].parameters) {
            keys.push_back(key);
        }
        Keys expected = c.keys;
        // The pair closes the list of every event, which is why the table leaves it out.
        expected.push_back("experiment_name");
        expected.push_back("experiment_variant");
        EXPECT_EQ(keys, expected) << c.name;
        // Counting from the back finds the pair whatever number of keys the event has: -2 is the
        // name, -1 the variant. No source is set here, and both keys must still be sent.
        EXPECT_EQ(events[0].parameters.end()[-2].second, "") << "present even when empty";
        EXPECT_EQ(events[0].parameters.end()[-1].second, "");
    }
}

TEST_F(AnalyticsCatalogue, ValueTexts) {
    // Numbers travel as text in a short form: 0.916f becomes "0.916", without the extra digits of
    // its binary value, while 30.0f becomes "30" and 0.0f becomes "0".
    Analytics::EndMatch(false, 4, 7, "Submachine Gun", 3, 0.916f, 2, "Challenge");
    EXPECT_EQ(Only(), (EventParameters{{"result", "lose"},
                                       {"game_level", "4"},
                                       {"last_wave", "7"},
                                       {"weapon", "Submachine Gun"},
                                       {"weapon_upgrade_level", "3"},
                                       {"total_match_time", "0.916"},
                                       {"current_level_try", "2"},
                                       {"game_mode", "Challenge"},
                                       {"experiment_name", ""},
                                       {"experiment_variant", ""}}));
    events.clear();
    Analytics::EndMatch(true, 0, 1, "Shotgun", 1, 30.0f, -1, "Regular");
    // Positions follow the list above: 0 is the result, 5 the match time and 6 the try. A try of
    // -1 is passed on as it is, not clamped or left out.
    EXPECT_EQ(Only()[0].second, "win");
    EXPECT_EQ(Only()[5].second, "30");
    EXPECT_EQ(Only()[6].second, "-1");

    events.clear();
    Analytics::MatchReviveRVStart(2, 5, "Shotgun", 7, 0.0f);
    // The context is not an argument of the call; the method itself puts it first.
    EXPECT_EQ(Only(), (EventParameters{{"context", "revive_rv"},
                                       {"game_level", "2"},
                                       {"wave_number", "5"},
                                       {"weapon", "Shotgun"},
                                       {"weapon_upgrade_level", "7"},
                                       {"total_match_time", "0"},
                                       {"experiment_name", ""},
                                       {"experiment_variant", ""}}));
}

// The event name only tells start from end, so the context is what separates the four flows. Start
// and success of one flow must carry the same text, or the two could not be matched.
TEST_F(AnalyticsCatalogue, RewardFlowContexts) {
    const std::vector<std::pair<std::function<void()>, std::string>> flows = {
        {[] { Analytics::VictoryScreenRVStart(0, 20, "g", 1, 1.5f); }, "victory_screen_rv"},
        {[] { Analytics::VictoryScreenRVSuccess(0, 11, "g", 1, 1.5f); }, "victory_screen_rv"},
        {[] { Analytics::MatchLoseRVStart(0, 1, "g", 1, 0.0f); }, "lose_screen_rv"},
        {[] { Analytics::MatchLoseRVSuccess(0, 1, "g", 1, 0.0f); }, "lose_screen_rv"},
        {[] { Analytics::MatchReviveRVStart(0, 1, "g", 1, 0.0f); }, "revive_rv"},
        {[] { Analytics::MatchReviveRVSuccess(0, 1, "g", 1, 0.0f); }, "revive_rv"},
        {[] { Analytics::BackupPowerUpRVStart(0, 1, "g", 1, 0.0f); }, "backup_powerup_rv"},
        {[] { Analytics::BackupPowerUpRVSuccess(0, 1, "g", 1, 0.0f); }, "backup_powerup_rv"},
    };
    for (const auto& [send, context] : flows) {
        events.clear();
        send();
        // Key and value are compared together, which also pins the context to the first position.
        EXPECT_EQ(Only()[0], (std::pair<std::string, std::string>{"context", context}));
    }
}

TEST_F(AnalyticsCatalogue, ExperimentPairComesFromTheSourceAtEachEvent) {
    std::string variant = "A";
    // The function captures `variant` by reference, so it returns whatever the variable holds when
    // an event asks for it.
    Analytics::SetExperimentSource([&] { return Analytics::Experiment{"balance", variant}; });
    Analytics::ViewUpgradesScreen(1);
    variant = "B";
    Analytics::ViewUpgradesScreen(1);
    ASSERT_EQ(events.size(), 2u);
    // The first event keeps "A" although the variable has changed since: the pair is fixed when
    // the event is sent, and the source is asked again for the next one.
    EXPECT_EQ(events[0].parameters.back().second, "A");
    EXPECT_EQ(events[1].parameters.back().second, "B");
    EXPECT_EQ(events[1].parameters.end()[-2],
              (std::pair<std::string, std::string>{"experiment_name", "balance"}));
}

TEST_F(AnalyticsCatalogue, AppInitializeOnlyOnceThePlatformIsInitialised) {
    Analytics::AppInitialize(true, false);
    // Even the recorder, which has no platform check of its own, sees nothing. The event is
    // therefore held back before it reaches the sources, unlike the other events sent before
    // Init().
    EXPECT_TRUE(events.empty());
    RunFrames(1);
    const auto init = root->Init(true, true);
    RunUntilDone(init);
    Analytics::AppInitialize(true, false);
    // Flags are sent as the texts "True" and "False", with a capital letter.
    EXPECT_EQ(Only(), (EventParameters{{"notification_enabled", "True"},
                                       {"opened_from_notification", "False"},
                                       {"experiment_name", ""},
                                       {"experiment_variant", ""}}));
    EXPECT_EQ(events[0].name, "app_initialize");
}

// Follows one event from before start-up and one from after it down to the platform's file. The
// first may appear in the log only, the second must be written.
TEST_F(AnalyticsCatalogue, EventsBeforeInitialisationAreTracedButNotRecorded) {
    std::vector<std::string> traced;
    root->Log().discardedLines = [&](Corvane::Runtime::Log::Level, const std::string& line) {
        traced.push_back(line);
    };
    Analytics::StartMatch(0, "Shotgun", 1, "Regular");
    EXPECT_NE(std::find(traced.begin(), traced.end(), "DeltaDNA: Tracking event: match_start"),
              traced.end());
    const auto file = embedded->EventsFile().FilePath();
    // The early event must not even have created the file.
    EXPECT_FALSE(std::filesystem::exists(file));

    RunFrames(1);
    const auto init = root->Init(true, true);
    RunUntilDone(init);
    Analytics::EndMatch(false, 0, 3, "Shotgun", 1, 12.5f, 1, "Regular");
    // The file holds one JSON object per line. Had the early event been queued, match_start would
    // stand ahead of match_end on the first line.
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto json = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(json["name"], "match_end");
    EXPECT_EQ(json["parameters"]["result"], "lose");
    // Numbers stay text in the file too, so the comparison is with "12.5" and not with 12.5.
    EXPECT_EQ(json["parameters"]["total_match_time"], "12.5");
    EXPECT_FALSE(std::getline(in, line)) << "the early event was dropped, not queued";
}

// A plain TEST without the fixture, so no root is created. The first check makes sure that no
// earlier test left an instance behind. After that it is enough that both calls return, one for an
// ordinary event and one for the event that depends on the platform's state.
TEST(AnalyticsCatalogueWithoutServices, EventsAreDroppedQuietly) {
    ASSERT_EQ(Corvane::Runtime::CvMain::Inst(), nullptr);
    Analytics::ViewVictoryScreen(1);
    Analytics::AppInitialize(false, false);
}

}  // namespace
}  // namespace Ombrel::Util
