// upgrade_screen_look_test.cpp -- the hub drawn headless at the reference's proportions:
// at rest, with both rows dragged between figures (sizes and fades in between), short of
// coins, and far into the game; what it draws must be readable and never cut or crowded.
// BB_UPDATE_SCREENSHOTS=1 writes the pictures to docs/screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/localisation/localisation.h"
#include "engine/platform/platform_host.h"
#include "engine/ui/ui_system.h"
#include "engine/ui_localisation/localisation_text_localizer.h"
#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "save/persistence/persistence.h"
#include "screens/upgrade/price_tag.h"
#include "screens/upgrade/upgrade_screen_behaviour.h"
#include "screens/upgrade/upgrade_view_builder.h"
#include "tests/app/shell/main_state_fakes.h"
#include "tests/app/shell/screen_fixture.h"
#include "tests/save/support/temp_folder.h"

namespace Ombrel::Controllers::MainMachine {
namespace {

using Model::SaveFile::PersistentData;

// Fixture for the hub tests: it draws the real upgrade view headless with the real assets and
// designer data, over a save prepared in memory. SetUp fills `data`; a test may change it before
// the machine starts, then reads the result from the view's objects, their screen boxes or the
// pixels of a frame. Localisation, the persistence settings and the config are process-wide, so
// SetUp sets them for each test, and TearDown empties the config and resets the persistence
// settings.
class UpgradeScreenLook : public ::testing::Test {
protected:
    UpgradeScreenLook() {
        engine::PlatformConfig config;
        config.display.headless = true;
        // The row tests use this width as the right edge of the screen, so their 0 and 720 must
        // change with it.
        config.display.width = 720;
        config.display.height = 1480;
        config.assetsFolder = BB_ASSETS_DIR;
        host = std::make_unique<engine::PlatformHost>(config);
        // `f` is declared after `host`, but its scene already exists here because members are
        // constructed before the constructor body runs.
        host->Attach(f.scene);
    }
    void SetUp() override {
        auto& loc = engine::Localisation::Shared();
        loc.LoadFolder(std::string(BB_ASSETS_DIR "/localisation"));
        loc.SetLanguage("en");
        engine::ui::UiSystem::Of(f.scene).SetLocalizer(&localizer);
        Model::SaveFile::Persistence::Configure({folder.Path(), nullptr, false});
        auto designer = Model::LoadDesignerData(std::string(BB_ASSETS_DIR "/data"));
        // The config is a copy of the loaded data, initialised before it is published through
        // Constants. Tests look up character names through that pointer, so it has to be set
        // before a test body runs.
        auto c = std::make_shared<Model::GameConfig>(designer.config);
        c->Initialize();
        Model::Constants::Config = c;
        // A static outlives the fixture, so without this reset a test would start with the stage
        // left by the one before it.
        UpgradeScreenBehaviour::g_lastStage = -1;
        auto& p = data->gameProgress;
        p.currentStage = 9;  // past the challenges, before endless
        p.Coins.SetValue(1450);
        p.Orbs.SetValue(35);
        p.wallLevel = 3;
        p.availableBulletUpgrades = 1;
        p.lastDayPlay = Model::SaveFile::DateTime::Now();
        p.tutorialProgress.UpgradeWeapon = p.tutorialProgress.UpgradeWall = true;
        // These two are marked as used as well as unlocked; the Sniper Rifle below is only
        // unlocked, which is what makes it new.
        for (const char* gun : {"Submachine Gun", "Shotgun"}) {
            p.GetWeaponProgress(gun).Unlocked = true;
            p.GetWeaponProgress(gun).HasBeenUsed = true;
        }
        p.GetWeaponProgress("Submachine Gun").powerLevel = 4;
        p.GetWeaponProgress("Sniper Rifle").Unlocked = true;  // new: wobbles
        for (const auto& character : c->Characters)
            p.GetCharacterProgress(character->name).Unlocked = true;
        // The Shotgun is index 1 in the row, with the Submachine Gun at 0, so the selected gun has
        // a neighbour on both sides.
        p.selectedGunId = "Shotgun";
        f.views.Register("UpgradeView", UI::BuildUpgradeView);
        // Stand-ins for the screens its buttons lead to, so every button shows.
        f.behaviors.Provide<UpgradeScreenBehaviour>()
            .Provide<testing::ControlFake<"TitleScreenBehaviour">>()
            .Provide<testing::ControlFake<"SettingsBehaviour">>()
            .Provide<testing::ControlFake<"SpinWheelBehaviour">>()
            .Provide<testing::ControlFake<"LeaderboardsScreenBehaviour">>();
        // Read once, here. A derived fixture has to change `withStore` before it calls this SetUp,
        // or the store is provided regardless.
        if (withStore)
            f.behaviors.Provide<testing::ControlFake<"PurchaseScreenBehaviour">>();
    }
    // Undoes SetUp from the top down: the machine goes first, while the localizer, the host and
    // the config its screen was started with are still in place.
    void TearDown() override {
        f.machine.reset();
        // The UI system was given the address of a member of this fixture, so it is cleared before
        // that member is destroyed.
        engine::ui::UiSystem::Of(f.scene).SetLocalizer(nullptr);
        host->Detach();
        Model::Constants::Config.reset();
        Model::SaveFile::Persistence::Configure({});
    }

    // Starts the machine directly in UPGRADE with the shared save and runs 60 frames so the rows
    // come to rest before anything is measured. Changes to `data` meant to shape the screen's
    // first look belong before this call.
    void Enter() {
        f.Start(MainMachineState::UPGRADE,
                [this](MainMachineMsm& m) { m.SetData<PersistentData>(data); });
        f.Frames(60);
        ASSERT_NE(View(), nullptr);
    }
    // Usable only between the start of the machine and TearDown, because it goes through
    // `f.machine`.
    UI::UpgradeView* View() { return f.machine->GetData<UI::UpgradeView>().Get(); }

    // Saves the frame (to docs when asked) and checks it is not one flat colour.
    void Shoot(const std::string& name) {
        // Only the presence of the variable counts, not its value: setting it to 0 also sends the
        // pictures to the docs folder.
        const bool update = std::getenv("BB_UPDATE_SCREENSHOTS") != nullptr;
        const auto file = std::filesystem::path(update ? BB_DOCS_DIR : BB_SHOT_DIR) / name;
        ASSERT_TRUE(host->GetRenderer().SaveScreenshot(file));
        auto pixels = host->GetRenderer().ReadPixels();
        ASSERT_TRUE(pixels);
        // The flat-colour check goes by file size: a PNG of one colour compresses to far less than
        // 20,000 bytes, while a drawn screen does not.
        EXPECT_TRUE(std::filesystem::file_size(file) > 20'000) << file;
    }

    bool withStore = true;
    engine::LocalisationTextLocalizer localizer{engine::Localisation::Shared()};
    // Declared before `f`, so it is destroyed after the scene it was attached to.
    std::unique_ptr<engine::PlatformHost> host;
    SaveTest::TempFolder folder;
    Controllers::testing::ScreenFixture f;
    // Shared with the machine rather than copied, so a test can read here what the screen wrote,
    // such as the newly selected gun.
    std::shared_ptr<PersistentData> data = std::make_shared<PersistentData>();
};

TEST_F(UpgradeScreenLook, AtRestAndWhileBothRowsAreDragged) {
    f.Start(MainMachineState::UPGRADE,
            [this](MainMachineMsm& m) { m.SetData<PersistentData>(data); });
    f.Frames(60);
    auto* view = f.machine->GetData<UI::UpgradeView>().Get();
    ASSERT_NE(view, nullptr);

    Shoot("upgrade_screen.png");

    // Half-way between figures: neighbours grow and brighten as they near the centre.
    UI::Carousel& guns = *view->GunCarousel->GetCarousel();
    guns.BeginDragAt({0, 0});
    // Both drags stop short of half a separation, 0.45 and 0.4, yet the release further down is
    // expected to move each row on by one figure. The guns go right, from index 1 to 0; the
    // characters go left, to index 1.
    guns.DragTo({view->GunCarousel->Separation * 0.45f, 0});
    UI::Carousel& characters = *view->CharacterCarousel->GetCarousel();
    characters.BeginDragAt({0, 0});
    characters.DragTo({-view->CharacterCarousel->Separation * 0.4f, 0});
    f.Frames(2);
    Shoot("upgrade_screen_dragging.png");

    // Released: the rows settle on the submachine gun and the next character.
    guns.EndDrag();
    characters.EndDrag();
    f.Frames(60);
    EXPECT_EQ(view->GunCarousel->SelectedGunIndex(), 0);
    // Settling must also reach the save: the gun under the centre becomes the selected one without
    // any button being pressed.
    EXPECT_EQ(data->gameProgress.selectedGunId, "Submachine Gun");
    EXPECT_EQ(view->CharacterCarousel->SelectedCharacterIndex(), 1);
    view->GunCarousel->SetSelectedGunIndex(5);  // a locked gun
    f.Frames(60);
    Shoot("upgrade_screen_locked_gun.png");
}

// ---- what the screen shows, measured on screen (points, y up)

// The box around every drawn picture and text of an element.
engine::Rect DrawnBounds(const engine::SceneObject& o) {
    // The first box seeds both corners. Starting from zero would stretch the result to the
    // screen's origin: boxes spanning 100 to 150 and 140 to 200 must give 100 to 200, not 0 to
    // 200.
    bool any = false;
    engine::Vector2 lo, hi;
    for (const auto* g : o.GetComponentsInChildren<engine::ui::Graphic>()) {
        const auto* rect = g->GetObject().GetComponent<engine::ui::RectTransform>();
        if (!rect)
            continue;
        const engine::Rect b = rect->ScreenBounds();
        lo = any ? engine::Vector2{std::min(lo.x, b.XMin()), std::min(lo.y, b.YMin())}
                 : engine::Vector2{b.XMin(), b.YMin()};
        hi = any ? engine::Vector2{std::max(hi.x, b.XMax()), std::max(hi.y, b.YMax())}
                 : engine::Vector2{b.XMax(), b.YMax()};
        any = true;
    }
    return engine::Rect::FromMinMax(lo, hi);
}

// Whole inside [left, right], or wholly outside it (not shown at all).
bool WholeOrGone(engine::Rect b, float left, float right) {
    // Edges count as inside and as outside alike. For 0 to 720, a box from 0 to 720 is whole, one
    // from 720 to 800 is gone, and one from 700 to 760 is neither, so it is cut.
    const bool inside = b.XMin() >= left && b.XMax() <= right;
    const bool gone = b.XMax() <= left || b.XMin() >= right;
    return inside || gone;
}

TEST_F(UpgradeScreenLook, NeighboursAtRestAreWholeInsideTheScreenAndTheCard) {
    // Index 1 gives the character row a neighbour on each side, as the gun row already has; the
    // count of three below depends on it.
    data->gameProgress.selectedCharacterId = Model::Constants::Config->Characters[1]->name;
    Enter();
    UI::UpgradeView& view = *View();
    ASSERT_EQ(view.GunCarousel->SelectedGunIndex(), 1);
    ASSERT_EQ(view.CharacterCarousel->SelectedCharacterIndex(), 1);
    int inside = 0;
    for (const auto& figure : view.CharacterCarousel->Characters()) {
        const engine::Rect b = DrawnBounds(figure->GetObject());
        EXPECT_TRUE(WholeOrGone(b, 0, 720))
            << figure->GetObject().Name() << " from " << b.XMin() << " to " << b.XMax();
        // Adds 1 for a figure that is wholly visible. WholeOrGone also accepts figures that are
        // off screen, so without this count a row showing no neighbours would pass.
        inside += b.XMin() >= 0 && b.XMax() <= 720;
    }
    EXPECT_EQ(inside, 3);  // both neighbours show
    // Guns are measured against their own row's box, not the screen, since the card around them is
    // narrower.
    const engine::Rect row =
        view.GunCarousel->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenBounds();
    inside = 0;
    for (const auto& figure : view.GunCarousel->Guns()) {
        const engine::Rect b = DrawnBounds(figure->GetObject());
        EXPECT_TRUE(WholeOrGone(b, row.XMin(), row.XMax()))
            << figure->GetObject().Name() << " from " << b.XMin() << " to " << b.XMax();
        inside += b.XMin() >= row.XMin() && b.XMax() <= row.XMax();
    }
    EXPECT_EQ(inside, 3);
}

TEST_F(UpgradeScreenLook, WhileARowIsSwipedAFigureTheEdgeCutsIsFadedOut) {
    data->gameProgress.selectedCharacterId = Model::Constants::Config->Characters[1]->name;
    Enter();
    UI::UpgradeView& view = *View();
    UI::Carousel& guns = *view.GunCarousel->GetCarousel();
    UI::Carousel& characters = *view.CharacterCarousel->GetCarousel();
    const engine::Rect row =
        view.GunCarousel->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenBounds();
    // A figure without a CanvasGroup counts as fully opaque, so it fails if the edge cuts it.
    const auto alpha = [](const engine::SceneObject& o) {
        const auto* group = o.GetComponent<engine::ui::CanvasGroup>();
        return group ? group->alpha : 1.0f;
    };
    constexpr float kFaint = 0.3f;
    for (const float dragged : {-0.6f, -0.3f, 0.2f, 0.45f, 0.7f}) {
        guns.BeginDragAt({0, 0});
        guns.DragTo({view.GunCarousel->Separation * dragged, 0});
        characters.BeginDragAt({0, 0});
        characters.DragTo({view.CharacterCarousel->Separation * dragged, 0});
        // One frame applies the drag while it is still held; the boxes and fades are then read in
        // that same position.
        f.Frames(1);
        for (const auto& figure : view.CharacterCarousel->Characters()) {
            const engine::Rect b = DrawnBounds(figure->GetObject());
            if (!WholeOrGone(b, 0, 720)) {
                EXPECT_LE(alpha(figure->GetObject()), kFaint)
                    << figure->GetObject().Name() << " dragged " << dragged;
            }
        }
        for (const auto& figure : view.GunCarousel->Guns()) {
            const engine::Rect b = DrawnBounds(figure->GetObject());
            if (!WholeOrGone(b, row.XMin(), row.XMax())) {
                EXPECT_LE(alpha(figure->GetObject()), kFaint)
                    << figure->GetObject().Name() << " dragged " << dragged;
            }
        }
        guns.EndDrag();
        characters.EndDrag();
        // Lets the rows settle before the next offset. A release may have moved a row on, so the
        // next drag starts from whichever figure is now in the centre.
        f.Frames(60);
    }
}

// WCAG contrast of two colours taken as sRGB.
float Contrast(engine::Color a, engine::Color b) {
    const auto lum = [](engine::Color c) {
        const auto lin = [](float v) {
            return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    const float x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// The commonest colour drawn in a text's box: what the letters stand on.
engine::Color Backdrop(const engine::Image& frame, engine::Rect box) {
    // Channels are rounded to 16 levels so that slightly different shades are counted together. A
    // channel of 0.5 becomes 0.5 * 15 + 0.5 = 8 and comes back as 8 / 15, about 0.53.
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = static_cast<int>(box.YMin()); y < static_cast<int>(box.YMax()); ++y)
        for (int x = static_cast<int>(box.XMin()); x < static_cast<int>(box.XMax()); ++x) {
            // Boxes have y pointing up while image rows run from the top, so y = 0 reads the last
            // row, 1479 in a frame 1480 high.
            const engine::Color c = frame.PixelAt(x, frame.Height() - 1 - y);
            ++counts[{static_cast<int>(c.r * 15.0f + 0.5f), static_cast<int>(c.g * 15.0f + 0.5f),
                      static_cast<int>(c.b * 15.0f + 0.5f)}];
        }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
    const auto [r, g, b] = most->first;
    return {r / 15.0f, g / 15.0f, b / 15.0f};
}

TEST_F(UpgradeScreenLook, TextsOnTheGunCardStandOutFromWhatTheyAreDrawnOn) {
    Enter();
    UI::UpgradeView& view = *View();
    // Taken before the row moves to the locked gun: the three texts are judged against this
    // picture and the unlock text against the later one.
    auto frame = host->GetRenderer().ReadPixels();
    ASSERT_TRUE(frame);
    std::vector<engine::ui::Text*> texts = {view.WeaponUpgradeTitle.Get(),
                                            view.TotalShotsInfo.Get(), view.WeaponPowerInfo.Get()};
    view.GunCarousel->SetSelectedGunIndex(5);  // a locked gun: its unlock stage instead
    f.Frames(60);
    auto locked = host->GetRenderer().ReadPixels();
    ASSERT_TRUE(locked);
    for (engine::ui::Text* text : texts) {
        const engine::Rect box =
            text->GetObject().GetComponent<engine::ui::RectTransform>()->ScreenBounds();
        // 4.5 is the WCAG AA minimum for text of normal size.
        EXPECT_GE(Contrast(text->color, Backdrop(*frame, box)), 4.5f) << text->GetText();
    }
    engine::ui::Text& unlock = *view.UnlocksAtStageText.Get();
    const engine::Rect box =
        unlock.GetObject().GetComponent<engine::ui::RectTransform>()->ScreenBounds();
    EXPECT_GE(Contrast(unlock.color, Backdrop(*locked, box)), 4.5f) << unlock.GetText();
}

// As the game is today: no coin store to send a player short of coins to.
class UpgradeScreenLookWithoutStore : public UpgradeScreenLook {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which reads the flag while it provides the screens.
        withStore = false;
        UpgradeScreenLook::SetUp();
    }
};

TEST_F(UpgradeScreenLookWithoutStore, ShortOfCoinsThePricesSaySoAndATapAnswers) {
    data->gameProgress.Coins.SetValue(120);  // below every price
    Enter();
    UI::UpgradeView& view = *View();
    for (engine::ui::Text* cost :
         {view.WeaponUpgradeCost.Get(), view.WallUpgradeCost.Get(), view.BulletsUpgradeCost.Get()})
        EXPECT_EQ(cost->color, UI::kUnaffordablePrice);
    // No purchase screen is provided here, so a press the player cannot pay for has to be answered
    // by the toast.
    view.BuyWallUpgradeButton->Press();
    f.Frames(10);
    ASSERT_TRUE(view.NotEnoughCoinsToast->IsShowing());
    EXPECT_EQ(view.NotEnoughCoinsToast->message->GetText(), "Not enough coins!");
    Shoot("upgrade_screen_short_of_coins.png");
}

// The texts expected in one language, filled by position in the suite's value list. The last is
// the toast's message; its name ends in an underscore because `short` is a keyword.
struct Words {
    const char* language;
    const char* wall;
    const char* bullets;
    const char* short_;
};

class UpgradeScreenWordsLook : public UpgradeScreenLookWithoutStore,
                               public ::testing::WithParamInterface<Words> {};

// The tiles' numbers say what they count, and a shortfall is said, in every shipped language.
TEST_P(UpgradeScreenWordsLook, TheTilesSayWhatTheirNumbersCountAndAShortfallIsSaid) {
    const Words w = GetParam();
    // SetUp chose English; the switch comes before Enter so that the view is built in the language
    // under test.
    engine::Localisation::Shared().SetLanguage(w.language);
    data->gameProgress.Coins.SetValue(0);
    Enter();
    UI::UpgradeView& view = *View();
    // Climbs from the button to its parent tile and looks for the text object named Caption. A
    // tile without one yields "(none)", so the comparison fails with a readable message.
    const auto caption = [](engine::ui::Button& button) {
        for (auto* text : button.GetTransform()
                              .Parent()
                              ->GetObject()
                              .GetComponentsInChildren<engine::ui::Text>())
            if (text->GetObject().Name() == "Caption")
                return text->GetText();
        return std::string("(none)");
    };
    EXPECT_EQ(caption(*view.BuyWallUpgradeButton.Get()), w.wall);
    EXPECT_EQ(caption(*view.BulletsBuyUpgradeButton.Get()), w.bullets);
    view.BulletsBuyUpgradeButton->Press();
    EXPECT_EQ(view.NotEnoughCoinsToast->message->GetText(), w.short_);
}

// A language is covered only if it has a row here, so adding one to the game means adding its
// words too.
INSTANTIATE_TEST_SUITE_P(
    Languages, UpgradeScreenWordsLook,
    ::testing::Values(Words{"en", "Wall health", "Extra shots", "Not enough coins!"},
                      Words{"pt-BR", "Vida da muralha", "Tiros extras", "Moedas insuficientes!"}));

// The parameter is the save's current stage, which decides whether the mode row shows and how many
// toggles it has.
class UpgradeScreenStageLook : public UpgradeScreenLook,
                               public ::testing::WithParamInterface<int> {};

TEST_P(UpgradeScreenStageLook, TheModeRowHasRoomBetweenTheTilesAndPlay) {
    data->gameProgress.currentStage = GetParam();
    Enter();
    UI::UpgradeView& view = *View();
    const auto bounds = [](const engine::SceneObject& o) {
        return o.GetComponent<engine::ui::RectTransform>()->ScreenBounds();
    };
    // Top to bottom: the weapon card, the tiles, the modes when shown, and Play.
    std::vector<engine::Rect> column;
    column.push_back(bounds(view.BuyWeaponUpgradeButton->GetTransform().Parent()->GetObject()));
    column.push_back(bounds(view.BuyWallUpgradeButton->GetTransform().Parent()->GetObject()));
    const bool modes = view.GameModesPanel->ActiveInHierarchy();
    EXPECT_EQ(modes, GetParam() > 0);
    if (modes)
        column.push_back(bounds(*view.GameModesPanel.Get()));
    column.push_back(bounds(view.PlayButton->GetObject()));
    constexpr float kRoom = 12.0f;  // points: 24 reference pixels
    // With y up, the gap is the upper box's bottom minus the lower box's top: 400 - 385 = 15
    // passes, 400 - 390 = 10 fails, and an overlap is negative. When the modes are hidden, the
    // tiles are measured directly against Play.
    for (std::size_t i = 1; i < column.size(); ++i)
        EXPECT_GE(column[i - 1].YMin() - column[i].YMax(), kRoom)
            << "between " << i - 1 << " and " << i;
    // Every shown mode sits whole inside its row, apart from the others.
    std::vector<engine::Rect> toggles;
    for (engine::ui::Toggle* t :
         {view.GameModeRegularToggle.Get(), view.GameModeEndlessToggle.Get(),
          view.GameModeChallengesToggle.Get()})
        if (t->GetObject().ActiveInHierarchy())
            toggles.push_back(bounds(t->GetObject()));
    // Stage 0 expects no toggles, stage 9 two and stage 46 all three.
    EXPECT_EQ(toggles.size(), GetParam() >= 46 ? 3u : modes ? 2u : 0u);
    if (modes) {
        const engine::Rect row = bounds(*view.GameModesPanel.Get());
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            EXPECT_TRUE(toggles[i].YMin() >= row.YMin() && toggles[i].YMax() <= row.YMax() &&
                        toggles[i].XMin() >= row.XMin() && toggles[i].XMax() <= row.XMax());
            if (i > 0) {
                // Toggles were collected left to right and hidden ones left out, so each is
                // compared with the nearest one shown. Touching edges are allowed.
                EXPECT_LE(toggles[i - 1].XMax(), toggles[i].XMin());
            }
        }
    }
    if (GetParam() >= 46)
        Shoot("upgrade_screen_far_on.png");
}

// One stage for each layout: no mode row, a row of two toggles, and the lowest stage at which the
// test expects three.
INSTANTIATE_TEST_SUITE_P(Stages, UpgradeScreenStageLook, ::testing::Values(0, 9, 46));

}  // namespace
}  // namespace Ombrel::Controllers::MainMachine
