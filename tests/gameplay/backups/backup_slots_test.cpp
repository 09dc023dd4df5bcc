// backup_slots_test.cpp -- the backup slots' rules: uses per stage, locks, the panel's offers.
#include "gameplay/backups/backup_slots.h"

#include <gtest/gtest.h>

namespace Ombrel::Gameplay {
namespace {

using Model::SaveFile::GameMode;

// Drives BackupSlots with plain calls, so the slots' rules are checked without a scene or a clock.
// Live builds a fresh set by calling Begin with Settings and then switching interaction on. The
// usual path from there is Open to choose a slot, then Execute with whether that use was granted.
// Adverts are counted apart from uses, and Offer reflects both the advert count and any free use.
// Rockets get one use and the bomber two, so a single use exhausts one slot and not the other.
BackupSettings Settings() {
    BackupSettings s;
    s.rocketUses = 1;
    s.bomberUses = 2;
    s.orbCost = 5;
    s.rocketsAfterStage = 3;
    s.bomberAfterStage = 6;
    s.maxAds = 2;
    return s;
}

// Stage 10 lies past both unlock stages, 3 and 6, so a test that names no stage starts with both
// slots shown.
BackupSlots Live(int stage = 10, GameMode mode = GameMode::Regular) {
    BackupSlots slots;
    slots.Begin(Settings(), stage, mode);
    slots.SetInteraction(true);
    return slots;
}

TEST(BackupSlots, OneRocketUseLeavesTheFirstButtonUnusableForTheRestOfTheStage) {
    BackupSlots slots = Live();
    slots.Open(BackupSlot::Rockets);
    EXPECT_EQ(slots.Execute(true), BackupSlot::Rockets);
    slots.Close();
    EXPECT_FALSE(slots.Usable(BackupSlot::Rockets));
    EXPECT_FALSE(slots.Usable(BackupSlot::Bomber));  // until play is live again
    // Switching interaction off and on makes play live again. The bomber comes back with both its
    // uses, while the rockets stay unusable because their single use is spent.
    slots.SetInteraction(false);
    slots.SetInteraction(true);
    EXPECT_FALSE(slots.Usable(BackupSlot::Rockets));
    EXPECT_TRUE(slots.Usable(BackupSlot::Bomber));
    EXPECT_EQ(slots.UsesLeft(BackupSlot::Bomber), 2);
}

TEST(BackupSlots, AnAdvertThatPaysNothingUsesNothing) {
    BackupSlots slots = Live();
    slots.Open(BackupSlot::Bomber);
    // The advert is counted when it is requested, not when it pays, so the count reads 1 even
    // though Execute(false) takes no use.
    slots.AdvertRequested();
    EXPECT_EQ(slots.Execute(false), BackupSlot::None);
    EXPECT_EQ(slots.UsesLeft(BackupSlot::Bomber), 2);
    EXPECT_EQ(slots.AdvertsRequested(), 1);
}

struct LockCase {
    const char* name;
    int stage;
    GameMode mode;
    bool rockets, bomber;
};

class Locks : public ::testing::TestWithParam<LockCase> {};

TEST_P(Locks, SlotsShowFromTheirStageAndNeverInChallenges) {
    const LockCase c = GetParam();
    BackupSlots slots = Live(c.stage, c.mode);
    EXPECT_EQ(slots.Shown(BackupSlot::Rockets), c.rockets);
    EXPECT_EQ(slots.Shown(BackupSlot::Bomber), c.bomber);
}

// Stages 3 and 6 sit exactly on the limits, which makes the comparison inclusive. The challenge
// case uses stage 20, past both limits, so only the mode can be hiding the slots.
INSTANTIATE_TEST_SUITE_P(
    BackupSlots, Locks,
    ::testing::Values(LockCase{"BeforeBoth", 2, GameMode::Regular, false, false},
                      LockCase{"RocketsOnItsStage", 3, GameMode::Regular, true, false},
                      LockCase{"BothOnTheBombersStage", 6, GameMode::Regular, true, true},
                      LockCase{"ChallengeHidesBoth", 20, GameMode::Challenge, false, false},
                      LockCase{"EndlessShowsBoth", 20, GameMode::Endless, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackupSlots, TheAdvertIsOfferedForTheFirstTwoAdvertsOnlyAndOnlyWhenOneIsAvailable) {
    BackupSlots slots = Live();
    EXPECT_FALSE(slots.Offer().advert);  // nothing available yet
    slots.SetAdAvailable(true);
    std::vector<bool> offered;
    for (int i = 0; i < 3; ++i) {
        // Offer is read before this pass's request, so the three passes see 0, 1 and 2 adverts
        // already requested; with maxAds at 2 that gives true, true, false.
        offered.push_back(slots.Offer().advert);
        slots.AdvertRequested();
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(slots.Offer().orbs);
    EXPECT_FALSE(slots.Offer().free);
}

TEST(BackupSlots, TooFewOrbsChargeNothing) {
    const BackupSlots slots = Live();
    // One orb short of the cost of 5. PayWithOrbs changes the caller's balance directly, so a
    // refusal must leave it at 4, and 7 becomes 7 - 5 = 2.
    int orbs = 4;
    EXPECT_EQ(slots.PayWithOrbs(orbs), OrbPayment::TooFewOrbs);
    EXPECT_EQ(orbs, 4);
    orbs = 7;
    EXPECT_EQ(slots.PayWithOrbs(orbs), OrbPayment::Paid);
    EXPECT_EQ(orbs, 2);
}

TEST(BackupSlots, TheTutorialsFreeUseOffersOnlyTheFreeButtonOnce) {
    BackupSlots slots = Live();
    // An advert is available from the start, so its absence from the first offer can only come
    // from the free use.
    slots.SetAdAvailable(true);
    slots.GrantFreeUse();
    const BackupOffer free = slots.Offer();
    EXPECT_TRUE(free.free);
    EXPECT_FALSE(free.advert);
    EXPECT_FALSE(free.orbs);
    slots.Open(BackupSlot::Rockets);
    slots.Execute(true);
    const BackupOffer after = slots.Offer();
    EXPECT_FALSE(after.free);
    EXPECT_TRUE(after.advert);
    EXPECT_TRUE(after.orbs);
}

TEST(BackupSlots, APanelOpensOnlyOnThePlayersTurnAndNotTwice) {
    BackupSlots slots = Live();
    EXPECT_FALSE(slots.CanOpen(BackupSlot::Rockets, false));
    ASSERT_TRUE(slots.CanOpen(BackupSlot::Rockets, true));
    slots.Open(BackupSlot::Rockets);
    EXPECT_FALSE(slots.CanOpen(BackupSlot::Rockets, true));
    EXPECT_TRUE(slots.CanOpen(BackupSlot::Bomber, true));
}

TEST(BackupSlots, ANewStretchOfPlayStartsWithFreshCounters) {
    BackupSlots slots = Live();
    slots.SetAdAvailable(true);
    slots.Open(BackupSlot::Rockets);
    slots.AdvertRequested();
    slots.Execute(true);
    // A use, an advert and a chosen slot have all been recorded by now, so any of them surviving
    // Begin would show below.
    slots.Begin(Settings(), 11, GameMode::Regular);
    EXPECT_EQ(slots.UsesLeft(BackupSlot::Rockets), 1);
    EXPECT_EQ(slots.AdvertsRequested(), 0);
    EXPECT_EQ(slots.Chosen(), BackupSlot::None);
}

}  // namespace
}  // namespace Ombrel::Gameplay
