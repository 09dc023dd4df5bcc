// From the entry to the first screen through the real splash and loading behaviours.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "screens/startup/startup_views.h"
#include "screens/upgrade/upgrade_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {
namespace {

class LoadingTest : public GameFixture {};

TEST_F(LoadingTest, NewSaveStartsAtStageZeroWithStartingCurrenciesSavedOnceAndOpensTheCard) {
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    auto save = Save();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->gameProgress.currentStage, 0);
    EXPECT_EQ(save->gameProgress.Coins.Value(), config->StartingCoins.Value());
    EXPECT_EQ(save->gameProgress.Orbs.Value(), config->StartingOrbs.Value());
    EXPECT_EQ(cloud->saves, 1);
    EXPECT_EQ(History(), "SPLASH,TITLE");
    // The file on the disk holds the set-up record.
    auto onDisk = Model::SaveFile::Persistence::LoadLocally();
    EXPECT_EQ(onDisk.data->gameProgress.currentStage, 0);
    EXPECT_EQ(onDisk.data->gameProgress.Coins.Value(), config->StartingCoins.Value());
}

TEST_F(LoadingTest, SaveAtStageThreeWritesNothingAndOpensTheUpgradeScreen) {
    WriteSave([](PersistentData& s) {
        s.gameProgress.currentStage = 3;
        s.gameProgress.Coins.SetValue(123);
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    EXPECT_EQ(cloud->saves, 0);
    EXPECT_EQ(History(), "SPLASH,UPGRADE");
    EXPECT_EQ(Save()->gameProgress.currentStage, 3);
    EXPECT_EQ(Save()->gameProgress.Coins.Value(), 123);
    // The upgrade screen leads to play through the card.
    auto* upgrade = Machine()->GetData<UI::UpgradeView>().Get();
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->CoinsText->GetText(), "123");
    upgrade->PlayButton->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "TITLE");
}

TEST_F(LoadingTest, MutedMusicInTheSaveStartsSilentAndSettingsShowTheOffIcon) {
    WriteSave([](PersistentData& s) {
        s.gameProgress.currentStage = 2;
        s.preferences.MusicVolume = 0.0f;
        s.preferences.SFXVolume = 0.5f;
    });
    Start();
    ASSERT_TRUE(RunUntil(MainMachineState::UPGRADE));
    EXPECT_EQ(Sfx().MusicVolume(), 0.0f);
    EXPECT_EQ(Sfx().SfxVolume(), 0.5f);

    Machine()->ChangeState(MainMachineState::SETTINGS);
    Frames(1);
    auto* view = scene.FindObjectOfType<UI::SettingsView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->MusicOnImage->IsEnabled());
    EXPECT_TRUE(view->MusicOffImage->IsEnabled());
    EXPECT_TRUE(view->SfxOnImage->IsEnabled());  // 0.5 counts as on

    // A toggle is saved at once: 0.5 -> 0, 0 -> 1.
    const int before = cloud->saves;
    view->SfxButton->onClick.Invoke();
    view->MusicButton->onClick.Invoke();
    EXPECT_EQ(Sfx().SfxVolume(), 0.0f);
    EXPECT_EQ(Sfx().MusicVolume(), 1.0f);
    EXPECT_EQ(cloud->saves, before + 2);
    auto onDisk = Model::SaveFile::Persistence::LoadLocally();
    EXPECT_EQ(onDisk.data->preferences.SFXVolume, 0.0f);
    EXPECT_EQ(onDisk.data->preferences.MusicVolume, 1.0f);
    EXPECT_TRUE(view->MusicOnImage->IsEnabled());
    EXPECT_TRUE(view->SfxOffImage->IsEnabled());

    view->CloseX->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(StateName(), "UPGRADE");
}

TEST_F(LoadingTest, ProgressTextsReachTheSplashInOrder) {
    Start();
    std::vector<std::string> seen;
    auto watch = Corvane::Runtime::CvMain::OnPercentageUpdated().Add(
        [&](const std::string& t) { seen.push_back(t); });
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
              (std::vector<std::string>{"95%", "99%", "100%"}));
    // The splash clears the callback when it goes.
    EXPECT_FALSE(Corvane::Runtime::CvMain::OnPercentageUpdated().HasHandlers());
}

TEST_F(LoadingTest, FailureWhileLoadingShowsTheErrorWithARetryThatCarriesOn) {
    Start();
    Frames(1);  // the entry has published the configuration
    auto published = Model::Constants::Config;
    Model::Constants::Config.reset();  // the loading steps cannot go on without it
    for (int i = 0; i < 120; ++i)
        Frames(1);
    EXPECT_EQ(StateName(), "SPLASH");
    auto* splash = scene.FindObjectOfType<UI::SplashView>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->errorPanel);
    EXPECT_TRUE(splash->errorPanel->ActiveSelf());
    EXPECT_NE(splash->errorText->GetText().find("configuration"), std::string::npos);
    EXPECT_TRUE(Logged("LoadingBehaviour: RemoteConfigDidLoad failed"));

    Model::Constants::Config = published;
    splash->retryButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(MainMachineState::TITLE));
    EXPECT_EQ(Save()->gameProgress.currentStage, 0);
}

}  // namespace
}  // namespace Ombrel::Screens::Testing
