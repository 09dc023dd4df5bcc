// weapon_select_screen_test.cpp -- the weapon-only screen: power by bullets level, back
// restores the weapon, a random unlock takes a locked weapon and its price.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "save/persistence/persistence.h"
#include "screens/upgrade/price_tag.h"
#include "screens/upgrade/upgrade_view_builder.h"
#include "screens/weapon_select/weapon_select_screen_behaviour.h"
#include "tests/app/shell/screen_fixture.h"
#include "tests/save/support/temp_folder.h"

namespace Ombrel::Controllers::MainMachine {
namespace {

using Model::SaveFile::PersistentData;

class WeaponSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loc = engine::Localisation::Shared();
        // The text is only its four arguments with bars between them, so a test can check each
        // value the screen passes in without depending on real wording.
        loc.LoadLanguage("args", R"({"upgrade_screen_gun_power": "{0}|{1}|{2}|{3}"})");
        loc.SetLanguage("args");
        Model::SaveFile::Persistence::Configure({folder.Path(), nullptr, false});
        auto designer = Model::LoadDesignerData(std::string(BB_ASSETS_DIR "/data"));
        config = std::make_shared<Model::GameConfig>(designer.config);
        config->Initialize();
        // The global configuration may stay null, but the member config is loaded in both cases,
        // because the lines below still need its gun list.
        Model::Constants::Config = configured ? config : nullptr;
        auto& p = data->gameProgress;
        p.currentStage = 4;
        p.bulletsLevel = 3;
        p.selectedGunId = "Shotgun";
        for (const auto& gun : config->Guns)
            p.GetWeaponProgress(gun->name);
        p.GetWeaponProgress("Submachine Gun").Unlocked = true;
        p.GetWeaponProgress("Shotgun").Unlocked = true;
        // The view builder and the behaviour have to be known before Start enters the state. The
        // callback hands over the same shared data object that the tests hold, so they see the
        // screen's changes directly.
        f.views.Register("UpgradeView", UI::BuildUpgradeView);
        f.behaviors.Provide<WeaponSelectScreenBehaviour>();
        f.Start(MainMachineState::WEAPON_SELECT,
                [this](MainMachineMsm& m) { m.SetData<PersistentData>(data); });
        f.Frames(2);
    }
    // Both settings are global and outlive the fixture; left in place they would leak into the
    // next test.
    void TearDown() override {
        Model::Constants::Config.reset();
        Model::SaveFile::Persistence::Configure({});
    }
    WeaponSelectScreenBehaviour& Screen() {
        return *static_cast<WeaponSelectScreenBehaviour*>(f.machine->GetBehavior(
            Util::ModularStateMachine::BehaviorType::Of<WeaponSelectScreenBehaviour>()));
    }
    UI::UpgradeView& View() { return *f.machine->GetData<UI::UpgradeView>().Get(); }

    // Declared before the screen fixture and so destroyed after it: the folder is still there
    // while the screen is torn down.
    SaveTest::TempFolder folder;
    Controllers::testing::ScreenFixture f;
    std::shared_ptr<Model::GameConfig> config;
    std::shared_ptr<PersistentData> data = std::make_shared<PersistentData>();
    bool configured = true;  // false: the screen finds no configuration
};

class WeaponSelectWithoutConfigTest : public WeaponSelectTest {
protected:
    // The flag has to be cleared first, because the base SetUp reads it while it installs the
    // configuration.
    void SetUp() override {
        configured = false;
        WeaponSelectTest::SetUp();
    }
};

// Arguments 1 and 3 are the colour tags around the gain. The gain is the power at weapon level 1
// minus that at level 0, both at the bullets level of 3 from SetUp; leaving that level out would
// change the numbers.
TEST_F(WeaponSelectTest, PowerCountsTheBulletsLevel) {
    const auto& gun = *config->GetGun("Shotgun");
    const int power = gun.GetAttackPower(0, 3);
    const int gain = gun.GetAttackPower(1, 3) - power;
    EXPECT_EQ(View().WeaponPowerInfo->GetText(),
              std::to_string(power) + "|<color=#85d139ff>|" + std::to_string(gain) + "|</color>");
}

// The first press comes with too few coins and must leave the level at 0. The second comes with
// exactly the price, so an equal amount is enough. The badge counts from one, so the first bought
// level shows as "2", and with the coins spent the next price has the unaffordable colour again.
TEST_F(WeaponSelectTest, AShortfallIsSaidOverTheButtonAndABoughtLevelShowsAtOnce) {
    UI::UpgradeView& view = View();
    const auto& gun = *config->GetGun("Shotgun");
    const int price = gun.GetUpgradeCost(0, 0);
    ASSERT_LT(data->gameProgress.Coins.Value(), price);
    EXPECT_EQ(view.WeaponUpgradeCost->color, UI::kUnaffordablePrice);
    view.BuyWeaponUpgradeButton->Press();
    EXPECT_TRUE(view.NotEnoughCoinsToast->IsShowing());
    EXPECT_EQ(data->gameProgress.GetWeaponProgress("Shotgun").powerLevel, 0);
    data->gameProgress.Coins.SetValue(price);
    view.BuyWeaponUpgradeButton->Press();
    EXPECT_EQ(View().GunCarousel->SelectedGun()->Level->GetText(), "2");
    EXPECT_EQ(view.WeaponUpgradeCost->color, UI::kUnaffordablePrice);  // nothing left
}

// Moving the row writes the new weapon into the progress at once, so going back has to put the old
// id back actively; just leaving the screen would keep the Submachine Gun.
TEST_F(WeaponSelectTest, BackRestoresTheWeaponItStartedWith) {
    Screen().MoveGunCarouselLeft();
    EXPECT_EQ(data->gameProgress.selectedGunId, "Submachine Gun");
    Screen().GoBack();
    EXPECT_EQ(data->gameProgress.selectedGunId, "Shotgun");
}

// The price depends on how many weapons are unlocked, two after SetUp. With exactly that many
// coins, a balance of 0 shows that it was charged once. The pick is random, so the checks name no
// weapon: the count goes from 2 to 3, and the selected figure's object name serves as the key to
// its progress.
TEST_F(WeaponSelectTest, RandomUnlockTakesALockedWeaponAndItsPrice) {
    const int price = Screen().GetUnlockRandomWeaponWeaponCost();
    EXPECT_EQ(price, config->GetUnlockRandomWeaponCost(2));
    data->gameProgress.Coins.SetValue(price);
    Screen().UnlockRandom();
    EXPECT_EQ(data->gameProgress.Coins.Value(), 0);
    EXPECT_EQ(data->gameProgress.GetUnlockedWeaponIds().size(), 3u);
    const auto& selected = *View().GunCarousel->SelectedGun();
    EXPECT_TRUE(selected.Available);
    EXPECT_TRUE(data->gameProgress.GetWeaponProgress(selected.GetObject().Name()).Unlocked);
}

// The screen said at entry that it has no configuration; what the player can still reach
// buys and unlocks nothing.
TEST_F(WeaponSelectWithoutConfigTest, PurchasesChangeNothing) {
    auto& progress = data->gameProgress;
    // Plenty of coins, so that a refusal can't come from a shortage and only the absent
    // configuration can explain it.
    progress.Coins.SetValue(1000000);
    // Capturing starts after SetUp, so the error counted at the end has to come from the calls
    // below and not from entering the screen.
    engine::LogCapture log;
    Screen().BuyWeaponUpgrade();
    Screen().UnlockRandom();
    Screen().MoveGunCarouselRight();
    EXPECT_FALSE(Screen().CanUpgradeWeapon(0));
    EXPECT_EQ(progress.Coins.Value(), 1000000);
    EXPECT_EQ(progress.GetUnlockedWeaponIds().size(), 2u);
    EXPECT_EQ(progress.GetWeaponProgress("Shotgun").powerLevel, 0);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
}  // namespace Ombrel::Controllers::MainMachine
