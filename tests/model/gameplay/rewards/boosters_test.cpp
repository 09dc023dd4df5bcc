// boosters_test.cpp -- booster effects and the timed lifecycle.
#include "model/gameplay/rewards/boosters.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>

#include "model/progress/persistent_data.h"

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::DateTime;
using SaveFile::DateTimeKind;
using SaveFile::PersistentData;

int g_saves = 0;
void CountSave(PersistentData&) {
    ++g_saves;
}

DateTime At(int hour, int minute) {
    constexpr std::int64_t kDay = 739000;  // some day in 2024
    const std::int64_t seconds = hour * 3600 + minute * 60;
    return {kDay * DateTime::kTicksPerDay + seconds * DateTime::kTicksPerSecond,
            DateTimeKind::Local};
}

template <typename T>
std::shared_ptr<T> Make(const std::string& name, float minutes) {
    auto b = std::make_shared<T>();
    b->name = name;
    b->Localized_name = name + "_name";
    b->DurationInMinutes = RemoteFloat::Fixed(minutes);
    return b;
}

class BoostersTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_saves = 0;
        BoosterLifecycle::InstallSave(CountSave);
    }
    void TearDown() override { BoosterLifecycle::InstallSave(nullptr); }
    PersistentData data;
};

TEST_F(BoostersTest, ApplySetsTheModifierAndUnapplyResetsIt) {
    auto shots = Make<ShotsBooster>("shots", 30);
    shots->ExtraShots = RemoteInt::Fixed(2);
    auto otherShots = Make<ShotsBooster>("more_shots", 30);
    otherShots->ExtraShots = RemoteInt::Fixed(2);
    shots->Apply(data);
    otherShots->Apply(data);
    EXPECT_EQ(data.gameProgress.boosterModifiers.ExtraShots, 2);  // set, not added
    shots->Unapply(data);
    EXPECT_EQ(data.gameProgress.boosterModifiers.ExtraShots, 0);

    auto gold = Make<GoldBooster>("gold", 60);
    gold->Multiplier = RemoteFloat::Fixed(2.0f);
    auto power = Make<PowerBooster>("power", 60);
    power->Multiplier = RemoteFloat::Fixed(1.5f);
    auto sight = Make<SightBooster>("sight", 60);
    gold->Apply(data);
    power->Apply(data);
    sight->Apply(data);
    EXPECT_EQ(data.gameProgress.boosterModifiers,
              (SaveFile::BoosterModifiers{1.5f, 0, 2.0f, true}));
    gold->Unapply(data);
    power->Unapply(data);
    sight->Unapply(data);
    EXPECT_EQ(data.gameProgress.boosterModifiers, SaveFile::BoosterModifiers{});
}

TEST_F(BoostersTest, ElapsedFractionRunsOverTheDuration) {
    auto gold = Make<GoldBooster>("gold", 60);
    EXPECT_FLOAT_EQ(BoosterLifecycle::ElapsedFraction(*gold, At(10, 0), At(10, 0)), 0.0f);
    EXPECT_FLOAT_EQ(BoosterLifecycle::ElapsedFraction(*gold, At(10, 0), At(10, 30)), 0.5f);
    EXPECT_FLOAT_EQ(BoosterLifecycle::ElapsedFraction(*gold, At(10, 0), At(11, 0)), 1.0f);
}

TEST_F(BoostersTest, AClockSetBackNeverMakesABoosterLastLongerThanItsDuration) {
    auto gold = Make<GoldBooster>("gold", 60);
    std::vector<Asset<Booster>> configured = {gold};
    BoosterLifecycle::Grant(*gold, data, At(10, 0));
    // A minute back is a clock being corrected: the booster runs on from its start.
    EXPECT_FLOAT_EQ(BoosterLifecycle::ElapsedFraction(*gold, At(10, 0), At(9, 59)), 0.0f);
    EXPECT_EQ(BoosterLifecycle::RemoveExpired(configured, data, At(9, 59)), 0);
    // An hour back: unknown how long it really ran, so it ends now rather than later.
    EXPECT_GE(BoosterLifecycle::ElapsedFraction(*gold, At(10, 0), At(9, 0)), 1.0f);
    EXPECT_EQ(BoosterLifecycle::RemoveExpired(configured, data, At(9, 0)), 1);
    EXPECT_EQ(data.gameProgress.boosterModifiers.GoldMultiplier, 1.0f);
}

TEST_F(BoostersTest, TimedBoosterIsRecordedAppliedAndRemovedOnceExpired) {
    auto gold = Make<GoldBooster>("gold", 60);
    gold->Multiplier = RemoteFloat::Fixed(2.0f);
    std::vector<Asset<Booster>> configured = {gold};

    BoosterLifecycle::Grant(*gold, data, At(10, 0));
    EXPECT_TRUE(data.gameProgress.IsBoosterActive(*gold));
    EXPECT_EQ(data.gameProgress.boosterModifiers.GoldMultiplier, 2.0f);
    EXPECT_EQ(g_saves, 1);

    EXPECT_EQ(BoosterLifecycle::RemoveExpired(configured, data, At(10, 59)), 0);
    EXPECT_EQ(g_saves, 1);  // nothing expired: no save
    EXPECT_EQ(BoosterLifecycle::RemoveExpired(configured, data, At(11, 0)), 1);
    EXPECT_FALSE(data.gameProgress.IsBoosterActive(*gold));
    EXPECT_EQ(data.gameProgress.boosterModifiers.GoldMultiplier, 1.0f);
    EXPECT_EQ(g_saves, 2);
}

TEST_F(BoostersTest, ExpiredBoostersOfOneCheckAreSavedOnce) {
    auto gold = Make<GoldBooster>("gold", 60);
    auto sight = Make<SightBooster>("sight", 30);
    std::vector<Asset<Booster>> configured = {gold, sight};
    BoosterLifecycle::Grant(*gold, data, At(8, 0));
    BoosterLifecycle::Grant(*sight, data, At(8, 0));
    g_saves = 0;
    EXPECT_EQ(BoosterLifecycle::RemoveExpired(configured, data, At(12, 0)), 2);
    EXPECT_EQ(g_saves, 1);
    EXPECT_FALSE(data.gameProgress.boosterModifiers.LaserSight);
}

TEST_F(BoostersTest, InstantOrbsAreAddedAndSavedWithoutARecord) {
    auto orbs = Make<OrbsBooster>("orbs", 0);
    orbs->Orbs = 15;
    data.gameProgress.Orbs.SetValue(4);
    BoosterLifecycle::Grant(*orbs, data, At(9, 0));
    EXPECT_EQ(data.gameProgress.Orbs.Value(), 19);
    EXPECT_FALSE(data.gameProgress.IsBoosterActive(*orbs));
    EXPECT_EQ(g_saves, 2);  // OrbsBooster saves itself, then the grant saves
}

TEST_F(BoostersTest, InstantOrbsStopAtTheLargestBalance) {
    auto orbs = Make<OrbsBooster>("orbs", 0);
    orbs->Orbs = 15;
    data.gameProgress.Orbs.SetValue(std::numeric_limits<std::int32_t>::max() - 5);
    BoosterLifecycle::Grant(*orbs, data, At(9, 0));
    EXPECT_EQ(data.gameProgress.Orbs.Value(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
