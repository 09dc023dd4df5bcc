// upgrade_screen_test.cpp -- the hub on the real designer data: purchases at the exact
// price, locked guns, the bullets button, the modes, the stage gun reward, the day check.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "engine/input/input.h"
#include "engine/localisation/localisation.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "save/persistence/persistence.h"
#include "screens/upgrade/price_tag.h"
#include "screens/upgrade/upgrade_screen_behaviour.h"
#include "screens/upgrade/upgrade_view_builder.h"
#include "tests/app/shell/screen_fixture.h"
#include "tests/save/support/temp_folder.h"

namespace Ombrel::Controllers::MainMachine {
namespace {

using Model::GameConfig;
using Model::SaveFile::DateTime;
using Model::SaveFile::GameProgress;
using Model::SaveFile::PersistentData;
using UI::UpgradeView;

// The gun names serve as ids here: GetGun, GetWeaponProgress and selectedGunId all take them. In
// the gun row of the upgrade screen the submachine gun stands at index 0 and the shotgun at index
// 1, which the carousel tests rely on.
const char* kSmg = "Submachine Gun";
const char* kShotgun = "Shotgun";

// The designer data is loaded on the first call and kept in a function static, so later tests
// reuse it without reading the files again. It is const because it is shared; a test that needs
// other values works on the copy that SetUp makes.
std::shared_ptr<const GameConfig> DesignerConfig() {
    static const std::shared_ptr<const GameConfig> config = [] {
        auto data = Model::LoadDesignerData(std::string(BB_ASSETS_DIR "/data"));
        auto c = std::make_shared<GameConfig>(data.config);
        c->Initialize();
        return std::shared_ptr<const GameConfig>(c);
    }();
    return config;
}

// Format terms that show their arguments, so a test sees exactly what each received.
void UseArgumentLanguage() {
    // The localisation object is shared by the whole process, so a language chosen by one test
    // would still be in force in the next. SetUp calls this function before each test for that
    // reason; the test that switches to its own "names" language relies on it.
    auto& loc = engine::Localisation::Shared();
    loc.LoadLanguage("args", R"({
        "upgrade_screen_gun_power": "{0}|{1}|{2}|{3}",
        "upgrade_screen_gun_unlock_info": "unlock {0}",
        "upgrade_screen_next_stage_format": "stage {0}",
        "upgrade_screen_endless": "endless",
        "upgrade_screen_health_power": "hp {0}",
        "upgrade_screen_not_enough_coins": "no coins"
    })");
    loc.SetLanguage("args");
}

// Each test first adjusts Progress() and config, then calls Enter(), which publishes the config
// and starts the machine in the upgrade state. The machine holds the same PersistentData as the
// fixture, so a purchase made on the screen can be read back through Progress() at once.
class UpgradeScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseArgumentLanguage();
        // Saves go to the temporary folder of this test, where the purchase test looks for the
        // written file.
        Model::SaveFile::Persistence::Configure({folder.Path(), nullptr, false});
        // A copy, so that a test may change the mode limits or the tutorial switch without
        // touching the shared designer config.
        config = std::make_shared<GameConfig>(*DesignerConfig());
        // This static outlives the screen and the test. It is set to a value that is no stage, so
        // that a stage visited by an earlier test cannot affect the gun reward in this one.
        UpgradeScreenBehaviour::g_lastStage = -1;
        auto& p = data->gameProgress;
        p.currentStage = 1;
        p.selectedGunId = kSmg;
        // With the last played day set to today, the day check on entry has no new day to count.
        // The streak test moves this date back itself.
        p.lastDayPlay = DateTime::Now();
        p.tutorialProgress.UpgradeWeapon = p.tutorialProgress.UpgradeWall = true;
        // Only the submachine gun is unlocked by default. Tests that need the shotgun usable
        // unlock it before Enter().
        p.GetWeaponProgress(kSmg).Unlocked = true;
        p.GetWeaponProgress(kSmg).HasBeenUsed = true;
        p.GetCharacterProgress("Dash").Unlocked = true;
        f.views.Register("UpgradeView", UI::BuildUpgradeView);
        f.behaviors.Provide<UpgradeScreenBehaviour>();
        engine::RenderSystem::Of(f.scene).SetImages(&images);
    }
    // Config and the persistence settings are global, so both are put back for the suites that run
    // after this one.
    void TearDown() override {
        Model::Constants::Config.reset();
        Model::SaveFile::Persistence::Configure({});
    }

    // Whatever the screen reads on entry must be set before this call. The save data is handed
    // over in the start callback, and the view is looked up only after two frames have run.
    void Enter() {
        Model::Constants::Config = config;
        f.Start(MainMachineState::UPGRADE,
                [this](MainMachineMsm& m) { m.SetData<PersistentData>(data); });
        f.Frames(2);
        ASSERT_TRUE(View());
    }
    UpgradeView* View() { return f.machine->GetData<UpgradeView>().Get(); }
    // The machine returns its behaviours by type through a common base; the type used for the
    // lookup is the one cast to, which is what makes the static_cast valid.
    UpgradeScreenBehaviour& Screen() {
        return *static_cast<UpgradeScreenBehaviour*>(f.machine->GetBehavior(
            Util::ModularStateMachine::BehaviorType::Of<UpgradeScreenBehaviour>()));
    }
    GameProgress& Progress() { return data->gameProgress; }
    const Model::Gameplay::Gun& Gun(const char* id) { return *config->GetGun(id); }
    // Takes either a scene object or a component, whose object is then used; the pointer must not
    // be null. It reads the object's own active flag, so an inactive parent does not make a child
    // count as hidden.
    static bool Shown(const engine::Object* o) {
        auto* so = dynamic_cast<const engine::SceneObject*>(o);
        if (!so)
            so = &static_cast<const engine::Component*>(o)->GetObject();
        return so->ActiveSelf();
    }

    // Members are destroyed in reverse order, so the folder outlasts the screen that saves into
    // it, and the image cache outlasts the scene whose render system was given a pointer to it.
    SaveTest::TempFolder folder;
    engine::ImageCache images{BB_ASSETS_DIR};
    testing::ScreenFixture f;
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<PersistentData> data = std::make_shared<PersistentData>();
};

// The three things the screen sells. The purchase tests run once for each, and the helpers of the
// fixture below pick the matching price, level, button and label.
enum class Item { Weapon, Wall, Bullets };

class UpgradePurchaseTest : public UpgradeScreenTest, public ::testing::WithParamInterface<Item> {
protected:
    // Worked out from the config and the current level at each call, not remembered. Called before
    // a purchase it gives the price about to be paid; called afterwards it gives the price of the
    // next level.
    int Price() {
        auto& p = Progress();
        switch (GetParam()) {
            case Item::Weapon:
                return Gun(kSmg).GetUpgradeCost(p.GetWeaponProgress(kSmg).powerLevel,
                                                p.GetWeaponProgress(kSmg).extraShots);
            case Item::Wall:
                return config->Wall->GetUpgradeCost(p.wallLevel);
            case Item::Bullets:
                return config->GetBulletsUpgradeCost(p.bulletsLevel);
        }
        return 0;
    }
    int Level() {
        auto& p = Progress();
        switch (GetParam()) {
            case Item::Weapon:
                return p.GetWeaponProgress(kSmg).powerLevel;
            case Item::Wall:
                return p.wallLevel;
            case Item::Bullets:
                return p.bulletsLevel;
        }
        return 0;
    }
    engine::ui::Button& Button() {
        switch (GetParam()) {
            case Item::Weapon:
                return *View()->BuyWeaponUpgradeButton.Get();
            case Item::Wall:
                return *View()->BuyWallUpgradeButton.Get();
            case Item::Bullets:
                // Bullets leaves the switch and takes the return below it, so the function has a
                // reference to return on every path.
                break;
        }
        return *View()->BulletsBuyUpgradeButton.Get();
    }
    engine::ui::Text& Cost() {
        switch (GetParam()) {
            case Item::Weapon:
                return *View()->WeaponUpgradeCost.Get();
            case Item::Wall:
                return *View()->WallUpgradeCost.Get();
            case Item::Bullets:
                break;
        }
        return *View()->BulletsUpgradeCost.Get();
    }
    void Buy() { Button().Press(); }
    // The price reads as affordable or not, on its text and on its button's face.
    void ExpectAffordable(bool affordable) {
        EXPECT_EQ(Cost().color, affordable ? UI::kAffordablePrice : UI::kUnaffordablePrice);
        EXPECT_EQ(Button().colors.normalColor,
                  affordable ? engine::Color::White() : UI::kUnaffordableFace);
    }
};

TEST_P(UpgradePurchaseTest, CoinsExactlyEqualToThePriceBuyItAndLeaveNone) {
    // The bullets button needs an available upgrade besides the coins. One is enough for this
    // purchase, and the check at the end expects it to be used up; the weapon and the wall do not
    // depend on it.
    Progress().availableBulletUpgrades = 1;
    Enter();
    const int price = Price();
    ASSERT_GT(price, 0);
    // The coins change after the screen is open, so the button has to judge by the present balance
    // and not by the one at entry.
    Progress().Coins.SetValue(price - 1);
    Buy();  // one coin short: no store yet, so nothing happens
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(Progress().Coins.Value(), price - 1);
    Progress().Coins.SetValue(price);
    int events = 0;
    // One counter listens to both events, so the total of 1 means that a purchase raises exactly
    // one of the two, once. This holds for the bullets as well, which have no counter of their own
    // here.
    Screen().Events()->OnWeaponUpgraded.Add([&] { ++events; });
    Screen().Events()->OnWallUpgraded.Add([&] { ++events; });
    Buy();
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Progress().Coins.Value(), 0);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(View()->CoinsText->GetText(), "0");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "gamesave.save"));
    if (GetParam() == Item::Bullets) {
        EXPECT_EQ(Progress().availableBulletUpgrades, 0);
    }
}

TEST_P(UpgradePurchaseTest, APriceTheCoinsDoNotCoverLooksSoAndATapSaysSo) {
    // Two are needed so that one is left after the purchase. The bullets price is then still
    // judged by the coins alone in the last checks.
    Progress().availableBulletUpgrades = 2;
    Enter();
    const int price = Price();
    Progress().Coins.SetValue(price - 1);
    ExpectAffordable(false);
    UI::Toast& toast = *View()->NotEnoughCoinsToast.Get();
    EXPECT_FALSE(toast.IsShowing());
    Buy();
    EXPECT_EQ(Level(), 0);
    ASSERT_TRUE(toast.IsShowing());
    EXPECT_EQ(toast.message->GetText(), "no coins");
    EXPECT_EQ(toast.GetTransform().Parent(), &Button().GetTransform());  // over that button
    // The toast's full time on screen is turned into frames at 60 a second, with two more to pass
    // the end. After that its object must be inactive, not just transparent.
    f.Frames(static_cast<int>((UI::Toast::kShownSeconds + UI::Toast::kFadeSeconds) * 60) + 2);
    EXPECT_FALSE(toast.GetObject().ActiveSelf());
    // Coins from anywhere make it affordable at once; what is left after buying decides anew.
    Progress().Coins.SetValue(price);
    // No frame runs between the change of the balance and this check, so the colours must follow
    // the coins directly.
    ExpectAffordable(true);
    Buy();
    EXPECT_EQ(Level(), 1);
    EXPECT_FALSE(toast.GetObject().ActiveSelf());
    ExpectAffordable(Progress().Coins.Value() >= Price());
    // Shows which way the line above was decided: the purchase spent the exact price, so 0 coins
    // are left and the next level costs more than that.
    EXPECT_FALSE(Progress().Coins.Value() >= Price());
}

INSTANTIATE_TEST_SUITE_P(Items, UpgradePurchaseTest,
                         ::testing::Values(Item::Weapon, Item::Wall, Item::Bullets));

// Moving the row to a locked gun changes what is displayed, but neither the saved choice nor the
// weapon in the character's hands.
TEST_F(UpgradeScreenTest, ALockedGunCanBeLookedAtButNotSelected) {
    Enter();
    auto* characters = View()->CharacterCarousel.Get();
    ASSERT_FALSE(characters->Characters().empty());
    const auto weaponSprite = characters->Characters()[0]->Weapon->sprite;
    ASSERT_TRUE(weaponSprite && weaponSprite->image);
    Screen().MoveGunCarouselRight();  // the shotgun, still locked
    ASSERT_EQ(View()->GunCarousel->SelectedGunIndex(), 1);
    EXPECT_EQ(Progress().selectedGunId, kSmg);
    EXPECT_TRUE(Shown(View()->UnlocksAtStageText.Get()));
    // Stages are counted from 0 in the data and from 1 in the text, so stage 3 reads as 4.
    EXPECT_EQ(View()->UnlocksAtStageText->GetText(), "unlock 4");  // first listed at stage 3
    EXPECT_FALSE(Shown(View()->BuyWeaponUpgradeButton.Get()));
    EXPECT_FALSE(Shown(View()->WeaponPowerInfo.Get()));
    EXPECT_EQ(characters->Characters()[0]->Weapon->sprite->image, weaponSprite->image);
    EXPECT_FALSE(View()->GunCarousel->Guns()[1]->UpgradeNotification->GetObject().ActiveSelf());
}

// The badge shows the power level plus one: level 0 reads "1", two purchases make it "3", and the
// shotgun's first purchase makes its own badge "2" while the other stays at "3". No frames run in
// between, so the badge must change during the purchase itself.
TEST_F(UpgradeScreenTest, ABoughtLevelShowsOnTheGunBadgeAtOnce) {
    Progress().Coins.SetValue(1'000'000);
    Progress().GetWeaponProgress(kShotgun).Unlocked = true;
    Enter();
    UI::GunCarousel& guns = *View()->GunCarousel.Get();
    EXPECT_EQ(guns.Guns()[0]->Level->GetText(), "1");
    View()->BuyWeaponUpgradeButton->Press();
    View()->BuyWeaponUpgradeButton->Press();
    EXPECT_EQ(guns.Guns()[0]->Level->GetText(), "3");
    Screen().MoveGunCarouselRight();
    View()->BuyWeaponUpgradeButton->Press();
    EXPECT_EQ(guns.Guns()[1]->Level->GetText(), "2");
    EXPECT_EQ(guns.Guns()[0]->Level->GetText(), "3");
}

TEST_F(UpgradeScreenTest, TheCharacterNameFollowsTheCentredFigureDuringASwipe) {
    // Each character's name term reads as its id.
    std::string names = "{";
    // Builds a JSON object by hand. At the first character the string holds only the opening
    // brace, so its size is 1 and no comma is written; each later entry starts with one. Unlocking
    // every character lets the swipe choose any of them.
    for (const auto& character : config->Characters) {
        Progress().GetCharacterProgress(character->name).Unlocked = true;
        names += (names.size() > 1 ? ",\"" : "\"") + character->localizableName + "\": \"" +
                 character->name + "\"";
    }
    engine::Localisation::Shared().LoadLanguage("names", names + "}");
    engine::Localisation::Shared().SetLanguage("names");
    Enter();
    UI::CharacterCarousel& characters = *View()->CharacterCarousel.Get();
    ASSERT_GE(characters.Characters().size(), 3u);
    const auto name = [&](int i) { return config->Characters[static_cast<std::size_t>(i)]->name; };
    UI::Carousel& row = *characters.GetCarousel();
    const float separation = characters.Separation;
    struct Step {
        // The named figure is the one nearest the centre: at 0.3 separations still the first (0),
        // at 0.6 the second (1), at 1.6 the third (2), and at 0.8 on the way back the second
        // again.
        float dragged;  // separations to the left
        int named;
    };
    // Out past the next figure's half-way mark, on to the one after, and back.
    const Step steps[] = {{0.3f, 0}, {0.6f, 1}, {1.2f, 1}, {1.6f, 2},
                          {0.8f, 1}, {0.2f, 0}, {0.9f, 1}};
    row.BeginDragAt({0, 0});
    for (const Step& step : steps) {
        // The position is absolute, measured from the drag's start at 0, so a smaller value than
        // the step before moves the row back to the right.
        row.DragTo({-separation * step.dragged, 0});
        f.Frames(1);
        EXPECT_EQ(View()->CharacterName->GetText(), name(step.named)) << step.dragged;
    }
    EXPECT_EQ(characters.SelectedCharacterIndex(), 0);  // chosen on release, not before
    // Released at 0.9 separations, the row settles on figure 1 within the 60 frames. Only then do
    // the selected index and the saved character change.
    row.EndDrag();
    f.Frames(60);
    EXPECT_EQ(characters.SelectedCharacterIndex(), 1);
    EXPECT_EQ(View()->CharacterName->GetText(), name(1));
    EXPECT_EQ(Progress().selectedCharacterId, config->Characters[1]->name);
}

TEST_F(UpgradeScreenTest, BulletsButtonNeedsAnAvailableUpgrade) {
    Progress().Coins.SetValue(1'000'000);
    Progress().availableBulletUpgrades = 0;
    Enter();
    EXPECT_FALSE(View()->BulletsBuyUpgradeButton->interactable());
    EXPECT_FALSE(Shown(View()->UpgradeBulletsIndicator.Get()));
    EXPECT_TRUE(Shown(View()->UpgradeWallIndicator.Get()));  // the coins do suffice
    // Press is called directly on a button that is not interactable; the level must stay at 0 even
    // so, although the coins would cover the price.
    View()->BulletsBuyUpgradeButton->Press();
    EXPECT_EQ(Progress().bulletsLevel, 0);
}

// The current stage and the two limits go in; the last three fields are what must be visible. The
// limit itself does not count: at stage 4 with limit 4 the mode is hidden, at stage 5 it shows.
// The panel shows when at least one extra mode does.
struct Modes {
    int stage;
    int endlessAfter;
    int challengesAfter;
    bool endless;
    bool challenges;
    bool panel;
};

class UpgradeModesTest : public UpgradeScreenTest, public ::testing::WithParamInterface<Modes> {};

TEST_P(UpgradeModesTest, ExtraModesShowPastTheirStageAndThePanelOnlyWithOne) {
    const Modes m = GetParam();
    // Changed before Enter(), which is the point where this config is published to the screen.
    config->EndlessModeConfig.AvailableAfterStage =
        Model::Gameplay::RemoteInt::Fixed(m.endlessAfter);
    config->ChallengesModeConfig.AvailableAfterStage =
        Model::Gameplay::RemoteInt::Fixed(m.challengesAfter);
    Progress().currentStage = m.stage;
    Enter();
    EXPECT_TRUE(Shown(View()->GameModeRegularToggle.Get()));
    EXPECT_EQ(Shown(View()->GameModeEndlessToggle.Get()), m.endless);
    EXPECT_EQ(Shown(View()->GameModeChallengesToggle.Get()), m.challenges);
    EXPECT_EQ(Shown(View()->GameModesPanel.Get()), m.panel);
}

INSTANTIATE_TEST_SUITE_P(Stages, UpgradeModesTest,
                         ::testing::Values(Modes{4, 4, 50, false, false, false},
                                           Modes{5, 4, 50, true, false, true},
                                           Modes{5, 50, 4, false, true, true},
                                           Modes{5, 4, 4, true, true, true}));

TEST_F(UpgradeScreenTest, TheEndlessToggleSetsTheModeAndTheStageLabel) {
    config->EndlessModeConfig.AvailableAfterStage = Model::Gameplay::RemoteInt::Fixed(0);
    Progress().currentStage = 5;
    // Set to Endless beforehand, so that the check after Enter() can tell a reset to Regular from
    // a default that was merely left alone.
    Progress().currentGameMode = Model::SaveFile::GameMode::Endless;
    Enter();
    EXPECT_EQ(Progress().currentGameMode, Model::SaveFile::GameMode::Regular);  // every visit
    EXPECT_EQ(View()->StageText->GetText(), "stage 6");
    View()->GameModeEndlessToggle->SetIsOn(true);
    EXPECT_EQ(Progress().currentGameMode, Model::SaveFile::GameMode::Endless);
    EXPECT_EQ(View()->StageText->GetText(), "endless");
}

TEST_F(UpgradeScreenTest, TheStageGunRewardIsEquippedOncePerStage) {
    Progress().currentStage = 3;  // the shotgun's first listing
    Progress().GetWeaponProgress(kShotgun).Unlocked = true;
    Enter();
    EXPECT_EQ(Progress().selectedGunId, kShotgun);
    EXPECT_EQ(View()->GunCarousel->SelectedGunIndex(), 1);
    Screen().MoveGunCarouselLeft();  // the player picks the submachine gun again
    EXPECT_EQ(Progress().selectedGunId, kSmg);
    // Leaving for another state and coming back enters the screen a second time at the same stage.
    // The reward must not be equipped again over the player's own choice.
    f.machine->ChangeState(MainMachineState::TESTING);
    f.Frames(2);
    f.machine->ChangeState(MainMachineState::UPGRADE);
    f.Frames(2);
    EXPECT_EQ(Progress().selectedGunId, kSmg);
    EXPECT_EQ(View()->GunCarousel->SelectedGunIndex(), 0);
}

// The gun row sits a little above the canvas's centre line (720 x 1480 screen: half
// the reference); canvas units to screen points, y up.
engine::Vector2 RowPoint(float canvasX) {
    // The screen is 720 by 1480 points, so its centre is (360, 740). The row is 70 canvas units
    // up, which is 35 points, giving y = 775; a canvas x of -100 becomes 310.
    return {360 + canvasX * 0.5f, 740 + 70 * 0.5f};
}

TEST_F(UpgradeScreenTest, TheGunRowFollowsAMouseDragAndATapOnANeighbour) {
    engine::Input input;
    // Must match the size that RowPoint assumes, or the pointer would miss the row.
    engine::RenderSystem::Of(f.scene).SetScreenSize({720, 1480});
    engine::ui::UiSystem::Of(f.scene).SetInput(&input);
    Enter();
    auto frame = [&] {
        f.Frames(1);
        // The input is advanced after the frame, so that events posted before a call to frame()
        // are still there when the screen handles them.
        input.BeginFrame();
    };
    UI::GunCarousel& guns = *View()->GunCarousel.Get();
    const float separation = guns.Separation;
    // A drag of 0.4 separations to the left brings the next gun in.
    input.PointerDown(RowPoint(0));
    frame();
    // The drag is spread over 16 frames of 0.025 separations each, so the row is moved step by
    // step and not in one jump.
    constexpr int kSteps = 16;
    for (int i = 1; i <= kSteps; ++i) {
        input.PointerMove(RowPoint(-0.4f * separation * static_cast<float>(i) / kSteps));
        frame();
    }
    // The row follows the pointer from where the drag began (past the drag threshold).
    EXPECT_NEAR(guns.Container->anchoredPosition.x, -0.4f * separation, 0.1f * separation);
    // At 0.4 separations the first gun is still the nearest to the centre, yet the release has to
    // bring in the next one. The 90 frames give the row time to settle at exactly one separation.
    input.PointerUp(RowPoint(-0.4f * separation));
    for (int i = 0; i < 90; ++i)
        frame();
    EXPECT_EQ(guns.SelectedGunIndex(), 1);
    EXPECT_FLOAT_EQ(guns.Container->anchoredPosition.x, -separation);
    EXPECT_EQ(Progress().selectedGunId, kSmg);  // the shotgun is locked
    // A tap on the figure to the left selects it again.
    input.TouchDown(1, RowPoint(-0.9f * separation));
    frame();
    // Released where it went down, so this is a tap and not a drag. With gun 1 in the centre, gun
    // 0 stands one separation to the left, and 0.9 falls on it.
    input.TouchUp(1, RowPoint(-0.9f * separation));
    for (int i = 0; i < 90; ++i)
        frame();
    EXPECT_EQ(guns.SelectedGunIndex(), 0);
}

// Needs no screen: the lookup depends only on the config and the stage number. A stage with no gun
// to give, or a number as large as 100000, yields an empty result.
TEST(UpgradeStageGunReward, OnlyAGunsFirstListingCounts) {
    const auto config = DesignerConfig();
    EXPECT_EQ(UpgradeScreenBehaviour::StageHasGunReward(*config, 0), std::nullopt);
    EXPECT_EQ(UpgradeScreenBehaviour::StageHasGunReward(*config, 1), std::nullopt);
    EXPECT_EQ(UpgradeScreenBehaviour::StageHasGunReward(*config, 3),
              std::optional<std::string>(kShotgun));
    EXPECT_EQ(UpgradeScreenBehaviour::StageHasGunReward(*config, 5), std::nullopt);
    EXPECT_EQ(UpgradeScreenBehaviour::StageHasGunReward(*config, 100000), std::nullopt);
}

TEST_F(UpgradeScreenTest, WeaponPowerTextGetsPowerColourGainAndClose) {
    Enter();
    const auto& w = Progress().GetWeaponProgress(kSmg);
    const int power = Gun(kSmg).GetAttackPower(w.powerLevel, w.extraShots);
    // The gain is the attack power one level up minus the present power, with the extra shots
    // unchanged. The test language separates the four arguments with bars, so their order and the
    // colour tags are checked as well.
    const int gain = Gun(kSmg).GetAttackPower(w.powerLevel + 1, w.extraShots) - power;
    EXPECT_EQ(View()->WeaponPowerInfo->GetText(),
              std::to_string(power) + "|<color=#85d139ff>|" + std::to_string(gain) + "|</color>");
}

// While the upgrade tutorial has no behaviour, nothing runs in place of the day check: a
// player who has not seen that tutorial still has the streak counted.
TEST_F(UpgradeScreenTest, TheStreakCountsWhileTheUpgradeTutorialIsMissing) {
    config->TutorialsEnabled = true;
    auto& p = Progress();
    p.tutorialProgress.UpgradeWeapon = p.tutorialProgress.UpgradeWall = false;
    p.lastDayPlay = DateTime::Now();
    // Exactly one day back makes today the day after the last one played, so the streak goes from
    // 2 to 3.
    p.lastDayPlay.ticks -= DateTime::kTicksPerDay;
    p.consecutiveDaysPlayed = 2;
    Enter();
    EXPECT_EQ(Progress().consecutiveDaysPlayed, 3);
}

struct Day {
    int daysAgo;
    int streakBefore;
    bool counted;
    int streakAfter;
};

// Calls CountNewDay on a bare GameProgress with a given date, so neither the screen nor the
// machine is started.
class UpgradeDayCheckTest : public ::testing::TestWithParam<Day> {};

TEST_P(UpgradeDayCheckTest, CountsTheStreakOnANewCalendarDay) {
    const Day d = GetParam();
    GameProgress p;
    const DateTime today = DateTime::Now();
    DateTime last = today;
    // Whole days are taken off, so the time of day stays the same and the calendar dates differ by
    // exactly daysAgo. A negative value puts the last day in the future.
    last.ticks -= d.daysAgo * DateTime::kTicksPerDay;
    p.lastDayPlay = last;
    p.consecutiveDaysPlayed = d.streakBefore;
    EXPECT_EQ(UpgradeScreenBehaviour::CountNewDay(p, today), d.counted);
    EXPECT_EQ(p.consecutiveDaysPlayed, d.streakAfter);
    if (d.counted) {
        // A counted day is stored as its midnight: the remainder of the ticks within the day is
        // cut off. When nothing is counted, the stored date must keep its exact value, time
        // included.
        EXPECT_EQ(p.lastDayPlay.ticks, today.ticks - today.ticks % DateTime::kTicksPerDay);
    } else {
        EXPECT_EQ(p.lastDayPlay, last);
    }
}

INSTANTIATE_TEST_SUITE_P(Days, UpgradeDayCheckTest,
                         ::testing::Values(Day{1, 4, true, 5},   // yesterday
                                           Day{2, 4, true, 0},   // two days ago
                                           Day{0, 4, false, 4},  // today
                                           Day{-1, 4, false,
                                               4}));  // clock set back: nothing, even twice

}  // namespace
}  // namespace Ombrel::Controllers::MainMachine
