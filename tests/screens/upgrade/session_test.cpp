// session_test.cpp -- the whole game headless across a restart: upgrades bought on the hub
// after a won stage, the next stage played, the game quit and started again; the save on
// disk, read by BinaryFormatter's peer, holds the same values.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "gameplay/match/game_controller.h"
#include "model/main_machine/messages.h"
#include "screens/playing/play_view.h"
#include "screens/upgrade/upgrade_view.h"
#include "screens/victory/victory_view.h"
#include "tests/save/support/child_process.h"
#include "tests/save/support/save_dump.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

// One run of the game (one process's life) on a given save folder.
struct GameRun : GameFixture {
    void TestBody() override {}
    using GameFixture::cloud;
    using GameFixture::entry;
    using GameFixture::folder;
    using GameFixture::Frames;
    using GameFixture::History;
    using GameFixture::Machine;
    using GameFixture::RunUntil;
    using GameFixture::Save;
    using GameFixture::scene;
    using GameFixture::Start;
    using GameFixture::StateName;
    using GameFixture::WriteSave;
    UI::UpgradeView* Hub() { return Machine()->GetData<UI::UpgradeView>().Get(); }
    bool Provided(MainMachineState state, std::string_view behaviour) {
        if (const auto* list = Machine()->StateBehaviors(static_cast<int>(state)))
            for (const auto& type : *list)
                if (type.Name() == behaviour)
                    return true;
        return false;
    }
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

struct Bought {
    int coins = 0;
    int power = 0;
    int wall = 0;
    int stage = 0;
    std::string gun;
};

// On the hub: one weapon level and one wall level, then Play into the next stage.
Bought BuyAndPlay(GameRun& run) {
    Bought b;
    UI::UpgradeView* hub = run.Hub();
    EXPECT_NE(hub, nullptr);
    if (!hub)
        return b;
    auto& p = run.Save()->gameProgress;
    const int powerBefore = p.GetWeaponProgress(*p.selectedGunId).powerLevel;
    const int wallBefore = p.wallLevel;
    hub->BuyWeaponUpgradeButton->onClick.Invoke();
    hub->BuyWallUpgradeButton->onClick.Invoke();
    EXPECT_EQ(p.GetWeaponProgress(*p.selectedGunId).powerLevel, powerBefore + 1);
    EXPECT_EQ(p.wallLevel, wallBefore + 1);
    b = {p.Coins.Value(), p.GetWeaponProgress(*p.selectedGunId).powerLevel, p.wallLevel,
         p.currentStage, *p.selectedGunId};
    hub->PlayButton->onClick.Invoke();
    EXPECT_TRUE(run.RunUntil(MainMachineState::PLAYING, 20.0)) << run.StateName();
    run.Frames(120);  // the next stage under way
    auto* play = run.scene.FindObjectOfType<UI::PlayView>();
    EXPECT_NE(play, nullptr);
    EXPECT_NE(run.History().find("UPGRADE,TITLE,PLAYING"), std::string::npos) << run.History();
    run.entry->OnApplicationQuit();
    return b;
}

// The second life of the game: the file of the first, the hub as it was left.
void RestartAndCheck(const std::string& saveBytes, const Bought& b) {
    auto run = std::make_unique<GameRun>();
    WriteAll(run->folder / "gamesave.save", saveBytes);
    run->Start();
    ASSERT_TRUE(run->RunUntil(MainMachineState::UPGRADE, 20.0)) << run->StateName();
    run->Frames(2);
    auto& p = run->Save()->gameProgress;
    EXPECT_EQ(p.Coins.Value(), b.coins);
    EXPECT_EQ(p.currentStage, b.stage);
    EXPECT_EQ(p.wallLevel, b.wall);
    EXPECT_EQ(p.selectedGunId, b.gun);
    EXPECT_EQ(p.GetWeaponProgress(b.gun).powerLevel, b.power);
    EXPECT_EQ(run->Hub()->CoinsText->GetText(), std::to_string(b.coins));

    const auto file = run->folder / "gamesave.save";
#if defined(BB_SAVE_PEER_CURRENT)
    auto peer = SaveTest::RunProcess({BB_SAVE_MONO, BB_SAVE_PEER_CURRENT, "dump", file.string()});
    ASSERT_EQ(peer.exitCode, 0) << peer.output;
    auto onDisk = Model::SaveFile::Persistence::LoadLocally();
    ASSERT_TRUE(onDisk.data);
    const std::string ours = SaveTest::Dump(*onDisk.data);
    EXPECT_NE(peer.output.find(ours), std::string::npos) << peer.output << "\n--- ours:\n" << ours;
    // The values themselves, as BinaryFormatter read them.
    EXPECT_EQ(onDisk.data->gameProgress.Coins.Value(), b.coins);
    EXPECT_EQ(onDisk.data->gameProgress.wallLevel, b.wall);
    EXPECT_EQ(onDisk.data->gameProgress.GetWeaponProgress(b.gun).powerLevel, b.power);
#else
    GTEST_SKIP() << "mono or mcs missing: the BinaryFormatter peer is not built";
#endif
}

TEST(GameSession, StageOneWonLandsOnTheHubAndEverythingSurvivesARestart) {
    std::string bytes;
    Bought bought;
    {
        GameRun run;
        run.Start();  // a new player: stage 1 through the stage card
        ASSERT_TRUE(run.RunUntil(MainMachineState::PLAYING, 20.0)) << run.StateName();
        run.Frames(60);
        auto* play = run.scene.FindObjectOfType<UI::PlayView>();
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(play->GameController);
        ASSERT_TRUE(run.Provided(MainMachineState::VICTORY, "VictoryScreenBehaviour"));
        // The stage scripted: its kills paid 3000 coins into the running record (what the
        // controller does per destroyed piece), then its last wave is cleared.
        auto* results = const_cast<Model::Gameplay::StageResults*>(play->GameController->Results());
        ASSERT_NE(results, nullptr);
        results->earnedCoins += 3000;
        play->GameController->OnGameVictory.Invoke();
        ASSERT_TRUE(run.RunUntil(MainMachineState::VICTORY, 20.0)) << run.StateName();
        run.Frames(120);
        auto* victory = run.scene.FindObjectOfType<UI::VictoryView>();
        ASSERT_NE(victory, nullptr);
        ASSERT_TRUE(victory->InterstitialAdButton);
        victory->InterstitialAdButton->onClick.Invoke();  // collect
        ASSERT_TRUE(run.RunUntil(MainMachineState::UPGRADE, 20.0)) << run.StateName();
        run.Frames(2);
        EXPECT_EQ(run.Save()->gameProgress.currentStage, 1);
        EXPECT_GE(run.Save()->gameProgress.Coins.Value(), 3000);  // the stage's payout
        bought = BuyAndPlay(run);
        bytes = ReadAll(run.folder / "gamesave.save");
    }
    ASSERT_FALSE(bytes.empty());
    RestartAndCheck(bytes, bought);
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
