// crash_safety_test.cpp -- a process killed at a random moment while saving over and over
// always leaves a file that loads to the state before or after one of its saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "save/nrbf/save_codec.h"
#include "save/persistence/persistence.h"
#include "tests/save/support/file_bytes.h"
#include "tests/save/support/temp_folder.h"

namespace {

using namespace Ombrel::Model::SaveFile;

// Every field derives from k, so a mix of two saves cannot pass for one.
PersistentData StateNumber(std::int32_t k) {
    PersistentData save;
    save.lastSavedTime = {k, DateTimeKind::Utc};
    auto& p = save.gameProgress;
    p.currentStage = k;
    p.wallLevel = k * 3;
    p.Coins.SetValue(k * 7);
    for (std::int32_t i = 0; i < 40 + k % 13; ++i) {
        p.GetWeaponProgress("weapon number " + std::to_string(i)).powerLevel = k + i;
    }
    save.stats.stats.Set("k", k);
    return save;
}

std::int32_t Check(const PersistentData& save) {
    const std::int32_t k = save.gameProgress.currentStage;
    EXPECT_EQ(save.lastSavedTime.ticks, k);
    EXPECT_EQ(save.gameProgress.wallLevel, k * 3);
    EXPECT_EQ(save.gameProgress.Coins.Value(), k * 7);
    EXPECT_EQ(save.gameProgress.weaponProgress.size(), static_cast<std::size_t>(40 + k % 13));
    EXPECT_EQ(*save.stats.stats.Find("k"), k);
    return k;
}

TEST(SaveCrashSafety, KilledWhileSavingLeavesTheOldOrTheNewState) {
    SaveTest::TempFolder folder;
    // A killed process needs the temporary file and the rename, not the disk syncs (those are
    // for power loss), so they are skipped to keep the kills quick.
    Persistence::Configure({folder.Path(), nullptr, false});
    ASSERT_FALSE(Persistence::SaveLocally(StateNumber(0)));
    std::mt19937 random(1234);
    std::int32_t last = 0;
    constexpr int kKills = 200;
    for (int kill = 0; kill < kKills; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves states last+1, last+2, ... until killed.
            for (std::int32_t k = last + 1;; ++k) {
                if (Persistence::SaveLocally(StateNumber(k)))
                    _exit(3);
            }
        }
        usleep(std::uniform_int_distribution<int>(0, 2500)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";
        DecodedSave d = DecodeSave(SaveTest::ReadBytes(Persistence::GetDataPath()));
        ASSERT_TRUE(d.data) << "after kill " << kill << ": " << d.error;
        std::int32_t k = Check(*d.data);
        ASSERT_GE(k, last);
        last = k;
    }
    Persistence::Configure({});
    // Saves did complete between kills (so kills also landed between and inside saves).
    EXPECT_GE(last, 5);
}

}  // namespace
