// Folders: the data folder follows the flag, then the environment, then XDG; settings
// sit beside overridden data so two installs never share them.
#include "engine/core/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Checks how Folders chooses the data and config folders from an override, an environment variable
// and the XDG paths. SetUp points both XDG variables into a temporary root named after the process
// id, and TearDown clears the override and deletes that root. The test adds a stronger source at
// each step while the weaker ones stay set.
class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("folders-test-" + std::to_string(::getpid()));
        Folders::SetApplicationName("folder-probe");
        ::setenv("XDG_DATA_HOME", (_root / "xdg-data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (_root / "xdg-config").c_str(), 1);
        ::unsetenv("FOLDER_PROBE_DATA_DIR");
    }
    void TearDown() override {
        Folders::SetDataFolderOverride({});
        ::unsetenv("FOLDER_PROBE_DATA_DIR");
        std::error_code ec;
        // The error_code form keeps a failed delete from throwing out of TearDown.
        fs::remove_all(_root, ec);
    }
    fs::path _root;
};

TEST_F(FoldersTest, FlagThenEnvironmentThenXdg) {
    // Built from the application name: upper case, dash to underscore, then _DATA_DIR.
    EXPECT_EQ(Folders::DataFolderVariable(), "FOLDER_PROBE_DATA_DIR");
    EXPECT_EQ(Folders::DataFolder(), _root / "xdg-data" / "folder-probe");
    EXPECT_EQ(Folders::ConfigFolder(), _root / "xdg-config" / "folder-probe");
    // Asking for the folder also creates it.
    EXPECT_TRUE(fs::is_directory(Folders::DataFolder()));

    ::setenv("FOLDER_PROBE_DATA_DIR", (_root / "from-env").c_str(), 1);
    EXPECT_EQ(Folders::DataFolder(), _root / "from-env");
    EXPECT_EQ(Folders::ConfigFolder(), _root / "from-env" / "config");

    Folders::SetDataFolderOverride(_root / "from-flag");
    EXPECT_EQ(Folders::DataFolder(), _root / "from-flag");
    EXPECT_EQ(Folders::ConfigFolder(), _root / "from-flag" / "config");
}

}  // namespace
}  // namespace engine
