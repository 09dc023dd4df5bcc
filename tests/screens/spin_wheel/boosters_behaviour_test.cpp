// boosters_behaviour_test.cpp -- the running boosters in the match's display: one ring per
// timed booster, filling with its elapsed share; the expired ones un-applied, removed and
// saved once per check, on entry before play and when they run out during play.
#include <gtest/gtest.h>

#include <memory>

#include "model/config/game/constants.h"
#include "model/config/loader/designer_data.h"
#include "model/gameplay/rewards/boosters.h"
#include "model/gameplay/wheel/last_spin_text.h"
#include "model/progress/persistent_data.h"
#include "presentation/hud/gameplay_view_builder.h"
#include "save/persistence/persistence.h"
#include "screens/common/wall_clock.h"
#include "screens/playing/play_view.h"
#include "screens/spin_wheel/boosters_behaviour.h"
#include "tests/app/shell/screen_fixture.h"
#include "tests/save/support/fake_clouds.h"
#include "tests/save/support/temp_folder.h"

namespace {

using namespace Ombrel::Controllers::MainMachine;
using Ombrel::Controllers::WallClock;
using Ombrel::Model::Constants;
using Ombrel::Model::SaveFile::DateTime;
using Ombrel::Model::SaveFile::PersistentData;

// Runs the boosters' behaviour in a match on a hand-moved clock that starts at this instant. Grant
// records boosters as taken some minutes before it, Enter starts the machine in the playing state
// with the shared save, view and clock, and Rings reads back what the display shows. Grants must
// come before Enter for the check on entry to see them. The test and the behaviour share one save
// object, and the memory cloud counts how often it is stored.
const DateTime kStart = *Ombrel::Model::Gameplay::LocalDateTime(2026, 12, 26, 10, 0, 0);

DateTime MinutesBefore(DateTime t, int minutes) {
    // The LL suffix makes the product 64-bit, as tick counts soon pass the range of int.
    t.ticks -= minutes * 60LL * DateTime::kTicksPerSecond;
    return t;
}

class MatchBoosters : public ::testing::Test {
protected:
    // The designer data is loaded once for the whole run, and each test initialises a GameConfig
    // copied from it. Constants::Config has to be set before the first Grant, because Named
    // searches it.
    void SetUp() override {
        static const Ombrel::Model::DesignerData data =
            Ombrel::Model::LoadDesignerData(BB_DATA_DIR);
        auto config = std::make_shared<Ombrel::Model::GameConfig>(data.config);
        config->Initialize();
        Constants::Config = config;
        Ombrel::Model::SaveFile::Persistence::Configure({folder.Path(), cloud, false});
        f.behaviors.Provide<BoostersBehaviour>();
        engine::SceneObject& match = f.scene.CreateObject("PlayView");
        auto& view = match.AddComponent<Ombrel::UI::PlayView>();
        view.GameplayView = Ombrel::UI::Gameplay::BuildGameplayView(f.scene);
        playView = view;
    }
    // The config and the persistence setup are global, so both are reset here or they would leak
    // into the next test.
    void TearDown() override {
        Constants::Config.reset();
        Ombrel::Model::SaveFile::Persistence::Configure({});
    }
    const Ombrel::Model::Gameplay::Booster& Named(const char* name) {
        for (const auto& b : Constants::Config->Boosters)
            if (b->name == name)
                return *b;
        // A name missing from the data ends the test with an exception, as there is no booster to
        // return a reference to.
        throw std::out_of_range(name);
    }
    void Grant(const char* name, int minutesAgo) {
        Ombrel::Model::Gameplay::BoosterLifecycle::Grant(Named(name), *save,
                                                         MinutesBefore(kStart, minutesAgo));
    }
    void Enter() {
        f.Start(MainMachineState::PLAYING, [this](MainMachineMsm& m) {
            m.SetData<PersistentData>(save);
            m.SetData<Ombrel::UI::PlayView>(playView);
            auto clock = std::make_shared<WallClock>();
            // The clock reads the member at each call, so a test moves time simply by changing
            // `now`.
            clock->now = [this] { return now; };
            m.SetData<WallClock>(clock);
        });
    }
    // Elements that are inactive, or sit under an inactive parent, are left out, so the size is
    // the number of rings a player would see.
    std::vector<Ombrel::UI::BoosterUIElem*> Rings() {
        std::vector<Ombrel::UI::BoosterUIElem*> shown;
        auto* container = playView->GameplayView->BoostersContainer.Get();
        for (auto* e : container->GetObject().GetComponentsInChildren<Ombrel::UI::BoosterUIElem>())
            if (e->GetObject().ActiveInHierarchy())
                shown.push_back(e);
        return shown;
    }

    SaveTest::TempFolder folder;
    // Must stay above `cloud`, which is constructed from it: members are initialised in the order
    // they are declared.
    Ombrel::Model::SaveFile::CompletionQueue queue;
    std::shared_ptr<SaveTest::MemoryCloud> cloud = std::make_shared<SaveTest::MemoryCloud>(queue);
    Ombrel::Controllers::testing::ScreenFixture f;
    engine::Handle<Ombrel::UI::PlayView> playView;
    std::shared_ptr<PersistentData> save = std::make_shared<PersistentData>();
    DateTime now = kStart;
};

// Covers both sides of the limit: shots at exactly 30 of 30 minutes already counts as expired,
// while sight at 31 of 60 still runs.
TEST_F(MatchBoosters, ExpiredOnesGoBeforePlayWithOneSaveAndRunningOnesRing) {
    Grant("booster_power", 45);  // 30 minutes: over
    Grant("booster_sight", 31);  // 60 minutes: running
    Grant("booster_shots", 30);  // 30 minutes: just over
    Grant("booster_orbs", 5);    // instant: never recorded
    Grant("booster_gold", 15);   // 60 minutes: running
    // Taken after the grants, so that only saves made from entry onwards are counted.
    const int savesBefore = cloud->saves;
    Enter();
    auto& progress = save->gameProgress;
    EXPECT_FLOAT_EQ(progress.boosterModifiers.PowerMultiplier, 1.0f) << "before the first shot";
    EXPECT_EQ(progress.boosterModifiers.ExtraShots, 0);
    EXPECT_FALSE(progress.IsBoosterActiveNamed("booster_power_name"));
    EXPECT_FALSE(progress.IsBoosterActiveNamed("booster_shots_name"));
    EXPECT_EQ(cloud->saves, savesBefore + 1) << "both expiries saved together";
    const auto rings = Rings();
    ASSERT_EQ(rings.size(), 2u) << "sight and gold; the orbs never show";
    // The fill is the elapsed share, in spite of the mask's name: 31 of 60 minutes gives about
    // 0.52, and gold's 15 of 60 gives 0.25. Sight comes first, as it was granted first.
    EXPECT_NEAR(rings[0]->RemainingMask->fillAmount, 31.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(rings[1]->RemainingMask->fillAmount, 15.0f / 60.0f, 1e-4f);

    // Half an hour on: the sight booster runs out during play.
    now.ticks += 30 * 60LL * DateTime::kTicksPerSecond;
    // Sight is now 61 minutes old against its 60 and goes; gold is at 45 and keeps its ring,
    // filled to 0.75.
    f.Frames(2);
    EXPECT_FALSE(progress.boosterModifiers.LaserSight);
    EXPECT_FALSE(progress.IsBoosterActiveNamed("booster_sight_name"));
    EXPECT_EQ(cloud->saves, savesBefore + 2);
    ASSERT_EQ(Rings().size(), 1u);
    EXPECT_NEAR(Rings()[0]->RemainingMask->fillAmount, 45.0f / 60.0f, 1e-4f);
    // Further checks with nothing expired must not write, or the match would save over and over.
    f.Frames(30);
    EXPECT_EQ(cloud->saves, savesBefore + 2) << "nothing more expired, nothing saved";
}

}  // namespace
