// save_problem_test.cpp -- a failed local write says why, in the terms the player is told.
#include "save/persistence/save_problem.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/core/atomic_file.h"
#include "model/progress/persistent_data.h"
#include "save/persistence/persistence.h"
#include "tests/save/support/temp_folder.h"

namespace Ombrel::Model::SaveFile {
namespace {

using SaveTest::TempFolder;

// Checks how a failed write becomes a SaveProblem, first by mapping errno values and then through
// two real failures: a full device and a folder without write permission. The disk-full case runs
// through PersistentData::Save and the onLocalSave callback, while the read-only case calls
// WriteFileAtomically and maps the number it reports. Each real failure is skipped where the
// system cannot produce it.
TEST(SaveProblem, ErrorNumbersNameWhatThePlayerIsTold) {
    const std::pair<int, SaveProblem> cases[] = {
        {0, SaveProblem::None},          {ENOSPC, SaveProblem::DiskFull},
        {EDQUOT, SaveProblem::DiskFull}, {EROFS, SaveProblem::ReadOnly},
        {EACCES, SaveProblem::ReadOnly}, {EIO, SaveProblem::Other},
    };
    for (auto [number, problem] : cases)
        EXPECT_EQ(SaveProblemOf(number), problem) << number;
}

TEST(SaveProblem, AFullDiskIsReportedAndThePreviousFileKept) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    TempFolder folder;
    const std::filesystem::path file = folder.Path() / "gamesave.save";
    std::ofstream(file) << "previous";
    // The write goes to this temporary name first, so the link sends its bytes to a device that
    // refuses them with ENOSPC, and gamesave.save is never reached.
    std::filesystem::create_symlink("/dev/full", folder.Path() / "gamesave.save.tmp");
    std::vector<LocalSaveOutcome> told;
    SaveServices services;
    services.dataFolder = folder.Path();
    services.durableWrites = false;
    services.onLocalSave = [&told](const LocalSaveOutcome& o) { told.push_back(o); };
    Persistence::Configure(services);
    PersistentData save;
    save.SetLocalModeOnly(true);
    PersistentData::Save(save);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].problem, SaveProblem::DiskFull);
    EXPECT_NE(told[0].error.find("No space left"), std::string::npos) << told[0].error;
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "previous");
    // The failed write took its link away: the next save works and says so.
    PersistentData::Save(save);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].problem, SaveProblem::None);
    // The callback refers to told, a local variable, so the configuration must be dropped before
    // the test returns.
    Persistence::Configure({});
}

// Root writes anywhere, so this one runs for ordinary users only.
TEST(SaveProblem, AReadOnlyFolderIsReportedAsSuch) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: permissions do not stop a write";
    TempFolder folder;
    std::filesystem::permissions(
        folder.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    int number = 0;
    const std::uint8_t byte = 1;
    // A result that tests true means failure here; the errno value comes back through the last
    // argument.
    EXPECT_TRUE(engine::WriteFileAtomically(folder.Path() / "gamesave.save", {&byte, 1}, false,
                                            0644, &number));
    EXPECT_EQ(SaveProblemOf(number), SaveProblem::ReadOnly);
    // Gives the owner write access again before the folder object cleans up.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace Ombrel::Model::SaveFile
