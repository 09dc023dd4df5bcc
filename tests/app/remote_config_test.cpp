// Remote values end to end: a remote configuration file in the data folder changes the game
// as players see it (the new save's coins and orbs, a won stage's payout, the interstitial
// after it, a price on the hub, a services switch, the experiment on every analytics event),
// and with the file absent or malformed the game runs on its designer defaults and says so.
// Once through the real executable, once through the composition root on the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_root.h"
#include "app/match_run.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "model/config/game/constants.h"
#include "model/gameplay/rewards/advert_payout.h"
#include "model/gameplay/upgrades/upgrade_purchases.h"
#include "model/progress/persistent_data.h"
#include "monetisation/ads/advert_view.h"
#include "save/persistence/persistence.h"
#include "screens/playing/play_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/fail_view.h"
#include "screens/victory/victory_view.h"
#include "services/core/cv_main.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using nlohmann::json;
using Testing::RunUntil;

// One value of each kind the remote configuration carries, all away from the designer's.
const char* const kRemoteValues = R"({
    "starting_coins": 777,
    "starting_orbs": 42,
    "orbs_earned_per_stage": 3,
    "number_of_stages_before_interstitial": 1,
    "bullets_upgrade_base_cost": 310,
    "bullets_upgrade_multiplier": 37.5,
    "rewarded_ads_bonus_multiplier": 4,
    "RATING_ENABLED": false,
    "experiment_name": "spring_economy",
    "experiment_variant": "b"
})";

enum class RemoteFile { Values, Absent, Malformed };

struct Expected {
    int startingCoins, startingOrbs, orbsPerStage, bulletsCost, advertFactor;
    bool interstitialAfterStageOne;
    const char *experiment, *variant;
    const char* logPart;  // what the log says about the file
};

// The designer's values are those of assets/data/game_config.json.
Expected For(RemoteFile file) {
    const Expected defaults{100, 10, 1, 300 + 150 * 2, 3, false, "baseline", "a", ""};
    switch (file) {
        case RemoteFile::Values:
            return {777, 42, 3, 310 + 75, 5, true, "spring_economy", "b", ""};
        case RemoteFile::Absent: {
            Expected e = defaults;
            e.logPart = "remote values keep their designer defaults";
            return e;
        }
        case RemoteFile::Malformed: {
            Expected e = defaults;
            e.logPart = "is malformed";
            return e;
        }
    }
    return defaults;
}

const char* Name(RemoteFile file) {
    switch (file) {
        case RemoteFile::Values:
            return "Values";
        case RemoteFile::Absent:
            return "Absent";
        case RemoteFile::Malformed:
            return "Malformed";
    }
    return "";
}

fs::path DataFolder(const std::string& name, RemoteFile file) {
    const fs::path folder = Testing::FreshFolder("remote", name);
    if (file != RemoteFile::Absent) {
        std::ofstream out(folder / "remote_config.json");
        out << (file == RemoteFile::Values ? kRemoteValues : R"({"starting_coins": 777,)");
    }
    return folder;
}

std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
            out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RemoteConfigEndToEnd : public ::testing::TestWithParam<RemoteFile> {};

// ---- the real executable: a new player's first seconds -----------------------------------

TEST_P(RemoteConfigEndToEnd, TheExecutableStartsANewSaveAndReportsTheExperiment) {
    const Expected e = For(GetParam());
    const fs::path data = DataFolder(std::string("exe-") + Name(GetParam()), GetParam());
    // Through the stage card into the first match, where nobody aims.
    const std::string out = RunCommand(std::string(BB_GAME_EXECUTABLE) +
                                       " --headless --frames 400 --local-mode-only --offline" +
                                       " --data-dir " + data.string() + " 2>&1");
    ASSERT_NE(out.find("history [SPLASH, TITLE, PLAYING]"), std::string::npos) << out;

    const std::string dump =
        RunCommand(std::string(BB_SAVETOOL) + " dump " + (data / "gamesave.save").string());
    const json save = json::parse(dump, nullptr, false);
    ASSERT_FALSE(save.is_discarded()) << dump;
    EXPECT_EQ(save["gameProgress"]["Coins"]["Value"], e.startingCoins);
    EXPECT_EQ(save["gameProgress"]["Orbs"]["Value"], e.startingOrbs);

    std::istringstream events(ReadFile(data / "analytics_events.jsonl"));
    std::vector<std::string> names;
    for (std::string line; std::getline(events, line);) {
        const json event = json::parse(line, nullptr, false);
        ASSERT_TRUE(event.is_object()) << line;
        names.push_back(event["name"]);
        EXPECT_EQ(event["parameters"]["experiment_name"], e.experiment) << line;
        EXPECT_EQ(event["parameters"]["experiment_variant"], e.variant) << line;
    }
    // A new player's first match opens with its lesson, left when the game quits.
    EXPECT_EQ(names, (std::vector<std::string>{"app_initialize", "match_start", "tutorial_start",
                                               "tutorial_quit"}));
    if (*e.logPart) {
        EXPECT_NE(ReadFile(data / "bounce-bastion.log").find(e.logPart), std::string::npos);
    }
}

// ---- the composition root: a returning player wins stage 2 -------------------------------

// A returning player's save with the starting gun and character, before the root's first frame.
struct Returning {
    int stage, bulletsLevel, wallLevel, gunPower;
};
void WriteReturningPlayer(const Returning& r) {
    const MatchStart start;
    Model::SaveFile::PersistentData save;
    auto& p = save.gameProgress;
    p.currentStage = r.stage;
    p.selectedGunId = start.gun;
    p.selectedCharacterId = start.character;
    p.bulletsLevel = r.bulletsLevel;
    p.wallLevel = r.wallLevel;
    p.GetWeaponProgress(start.gun).Unlocked = true;
    p.GetWeaponProgress(start.gun).powerLevel = r.gunPower;
    p.GetCharacterProgress(start.character).Unlocked = true;
    // Played today: no daily reward, so the coins are the stage's alone.
    p.lastDayPlay = Model::SaveFile::DateTime::Now();
    ASSERT_FALSE(Model::SaveFile::Persistence::SaveLocally(save));
}

TEST_P(RemoteConfigEndToEnd, AWonStagePaysAndAdvertisesAsConfiguredAndTheHubPricesFollow) {
    const Expected e = For(GetParam());
    engine::LogCapture log;
    GameRoot root(MatchRootOptions({},
                                   DataFolder(std::string("root-") + Name(GetParam()), GetParam()),
                                   DisplayKind::None, true, 7));
    ScopedMatchSeed seeded(7);
    // Stage 2 (1 inside the game), with a gun strong enough to win it at once.
    MatchStart start;
    start.stage = 1;
    WriteReturningPlayer({start.stage, 2, 0, 60});
    const Gameplay::MatchSummary summary = PlayMatch(root, start, 60 * 120);
    ASSERT_EQ(summary.result, "victory");
    ASSERT_TRUE(RunUntil(root, MainMachineState::VICTORY, 60 * 10));
    auto data = root.Machine()->GetData<Model::SaveFile::PersistentData>();
    const auto& progress = data->gameProgress;
    EXPECT_EQ(progress.Orbs.Value(), e.orbsPerStage);
    EXPECT_EQ(progress.Coins.Value(), summary.coinsEarned);

    for (int i = 0; i < 60 && !root.Scene().FindObjectOfType<UI::VictoryView>(); ++i)
        root.Frame();
    auto* victory = root.Scene().FindObjectOfType<UI::VictoryView>();
    ASSERT_TRUE(victory && victory->InterstitialAdButton.Get());
    victory->InterstitialAdButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60));
    bool interstitial = false;
    for (int i = 0; i < 30; ++i) {
        root.Frame();
        interstitial =
            interstitial ||
            root.Scene().FindObjectOfType<Corvane::Runtime::Ads::AdvertView>() != nullptr;
    }
    EXPECT_EQ(interstitial, e.interstitialAfterStageOne);

    auto* hub = root.Scene().FindObjectOfType<UI::UpgradeView>();
    ASSERT_TRUE(hub && hub->BulletsUpgradeCost.Get());
    EXPECT_EQ(hub->BulletsUpgradeCost->GetText(), std::to_string(e.bulletsCost));

    // The services' own switch, read the way the rating prompt reads it.
    const auto rating = Corvane::Runtime::CvMain::Inst()->RemoteConfig().GetBool("RATING_ENABLED");
    EXPECT_EQ(rating, GetParam() == RemoteFile::Values ? std::optional<bool>(false) : std::nullopt);
    if (*e.logPart) {
        EXPECT_TRUE(log.HasPart(e.logPart));
    }
}

// ---- every label that states a price or a factor ----------------------------------------

template <typename T>
T* WaitFor(GameRoot& root, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (T* found = root.Scene().FindObjectOfType<T>())
            return found;
        root.Frame();
    }
    return nullptr;
}

TEST_P(RemoteConfigEndToEnd, PriceAndFactorLabelsStateWhatIsChargedAndPaid) {
    const Expected e = For(GetParam());
    GameRoot root(
        MatchRootOptions({}, DataFolder(std::string("labels-") + Name(GetParam()), GetParam()),
                         DisplayKind::None, true, 7));
    ScopedMatchSeed seeded(7);
    const char* gun = "Submachine Gun";
    WriteReturningPlayer({3, 2, 1, 4});
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 10));
    auto* hub = WaitFor<UI::UpgradeView>(root, 60);
    ASSERT_TRUE(hub);
    for (int i = 0; i < 30; ++i)
        root.Frame();
    const auto config = Model::Constants::Config;
    auto data = root.Machine()->GetData<Model::SaveFile::PersistentData>();
    const auto& progress = data->gameProgress;
    using namespace Model::Gameplay;
    // The hub may have put the stage's gun reward in hand: the price is the shown gun's.
    const std::string shown = progress.selectedGunId.value_or(gun);
    EXPECT_EQ(hub->WeaponUpgradeCost->GetText(),
              std::to_string(WeaponUpgradeCost(*config->GetGun(shown),
                                               data->gameProgress.GetWeaponProgress(shown))));
    EXPECT_EQ(hub->WallUpgradeCost->GetText(),
              std::to_string(WallUpgradeCost(*config->Wall, progress)));
    EXPECT_EQ(hub->BulletsUpgradeCost->GetText(),
              std::to_string(BulletsUpgradeCost(*config, progress)));
    EXPECT_EQ(hub->BulletsUpgradeCost->GetText(), std::to_string(e.bulletsCost));

    // Lose the stage: the automatic aim recalls every volley.
    root.Hand().holdFire = true;
    hub->PlayButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(root, MainMachineState::FAILED_STAGE, 60 * 600));
    auto* fail = WaitFor<UI::FailView>(root, 60);
    ASSERT_TRUE(fail && fail->DoubleCollectText.Get());
    // The button shows once an advert is known to be there.
    for (int i = 0; i < 120 && !fail->DoubleCollectButton->GetObject().ActiveSelf(); ++i)
        root.Frame();
    EXPECT_EQ(fail->DoubleCollectText->GetText(), "COLLECT x" + std::to_string(e.advertFactor));
    EXPECT_EQ(WatchedAdvertFactor(*config), e.advertFactor);

    // What the label promises is what a watched advert pays.
    const int before = progress.Coins.Value();
    const int earned = std::stoi(fail->Earnings->GetText());
    ASSERT_TRUE(fail->DoubleCollectButton->GetObject().ActiveSelf());
    fail->DoubleCollectButton->onClick.Invoke();
    auto* advert = WaitFor<Corvane::Runtime::Ads::AdvertView>(root, 120);
    ASSERT_TRUE(advert);
    for (int i = 0; i < 60 * 10 && !advert->Finished(); ++i)
        root.Frame();
    advert->closeButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(root, MainMachineState::UPGRADE, 60 * 5));
    EXPECT_EQ(progress.Coins.Value(), before + earned * e.advertFactor);
}

INSTANTIATE_TEST_SUITE_P(Files, RemoteConfigEndToEnd,
                         ::testing::Values(RemoteFile::Values, RemoteFile::Absent,
                                           RemoteFile::Malformed),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace Ombrel::App
