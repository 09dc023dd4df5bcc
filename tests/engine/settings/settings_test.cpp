// Stored settings: round trip, types, corrupt files set aside, failed writes.
#include "engine/settings/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("bb-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path File() const { return _dir / "settings.json"; }
    fs::path _dir;
};

TEST_F(SettingsTest, RoundTripKeepsEachType) {
    {
        Settings s(File());
        s.SetInt("user_rated_app", 1);
        s.SetFloat("volume", 0.25f);
        s.SetString("LAST_BOOSTER", "Double Coins \"x2\"");
        s.SetString("LeaderboardUserName", "Jo\u00e3o");
        EXPECT_TRUE(s.Save());
    }
    Settings s(File());
    EXPECT_EQ(s.GetInt("user_rated_app"), 1);
    EXPECT_EQ(s.GetFloat("volume"), 0.25f);
    EXPECT_EQ(s.GetString("LAST_BOOSTER"), "Double Coins \"x2\"");
    EXPECT_EQ(s.GetString("LeaderboardUserName"), "Jo\u00e3o");
    EXPECT_EQ(s.GetInt("volume", -1), -1);  // wrong type answers the default
    EXPECT_EQ(s.GetString("missing", "d"), "d");
    EXPECT_TRUE(s.HasKey("volume"));
    s.DeleteKey("volume");
    EXPECT_FALSE(s.HasKey("volume"));
    s.Reload();  // unsaved delete dropped
    EXPECT_TRUE(s.HasKey("volume"));
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

// A name cut in the middle of a character used to throw out of Save and end the game.
TEST_F(SettingsTest, ATextWithBrokenUtf8SavesWithAReplacementCharacter) {
    {
        Settings s(File());
        s.SetString("LeaderboardUserName", "Jo\xc3");
        s.SetInt("user_rated_app", 1);
        EXPECT_TRUE(s.Save());
    }
    Settings s(File());
    EXPECT_TRUE(s.SetAsideFile().empty());
    EXPECT_EQ(s.GetString("LeaderboardUserName"), "Jo\ufffd");
    EXPECT_EQ(s.GetInt("user_rated_app"), 1);
}

TEST_F(SettingsTest, CorruptFileIsReportedAndSetAside) {
    // A float beyond a float's range once read as infinity and saved as null, which no read
    // accepts; a huge unsigned int read as a negative one.
    const char* bad[] = {"{ not json", "[1, 2]", R"({"ints": {"a": "text"}})",
                         R"({"floats": {"a": 1e231}})", R"({"ints": {"a": 18446744073709551615}})"};
    for (const char* content : bad) {
        {
            std::ofstream out(File());
            out << content;
        }
        LogCapture capture;
        Settings s(File());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << content;
        EXPECT_FALSE(s.HasKey("a"));
        ASSERT_FALSE(s.SetAsideFile().empty());
        std::ifstream kept(s.SetAsideFile());
        std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, content);
        fs::remove(s.SetAsideFile());
        // The next save writes a fresh, readable file.
        s.SetInt("a", 3);
        EXPECT_TRUE(s.Save());
        EXPECT_EQ(Settings(File()).GetInt("a"), 3);
    }
}

TEST_F(SettingsTest, FailedWriteKeepsThePreviousFile) {
    {
        Settings s(File());
        s.SetInt("k", 1);
        ASSERT_TRUE(s.Save());
    }
    fs::create_directories(File().string() + ".tmp");  // blocks the temporary file
    LogCapture capture;
    Settings s(File());
    s.SetInt("k", 2);
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(Settings(File()).GetInt("k"), 1);
}

}  // namespace
}  // namespace engine
