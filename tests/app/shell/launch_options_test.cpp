// Command-line flags, the settings file and the SDK settings' checks.
#include "app/shell/launch_options.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/cli/command_line.h"

namespace Ombrel::Controllers {
namespace {

namespace fs = std::filesystem;

// Runs command lines and small JSON files through ParseLaunchOptions and ReadSettingsFile, then
// checks the options, exit code and message that come back. The fixture gives each test a scratch
// directory: SetUp creates it, Write puts settings files in it, Parse runs a command line against
// them and TearDown removes it. A set exit code means the process should stop, 0 after help and 2
// after a refused value, so tests look at it before they read the options. The last test calls the
// SDK settings' validators directly and needs no directory.
class LaunchOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests of this fixture do not read each
        // other's files.
        dir = fs::temp_directory_path() /
              ("bb_launch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is handed to a parser.
        std::ofstream(p) << text;
        return p;
    }
    static LaunchParse Parse(std::vector<std::string> args, const fs::path& def = {}) {
        // Stands in for argv[0], so callers list only flags. The list is taken by value, which
        // leaves the caller's args[0] as the flag itself for failure messages.
        args.insert(args.begin(), "bounce-bastion");
        return ParseLaunchOptions(args, def);
    }
    fs::path dir;
};

TEST_F(LaunchOptionsTest, FlagsSetTheSwitchesAndTheRun) {
    auto r =
        Parse({"--local-mode-only", "--ignore-remote-config", "--clear-save", "--unlock-weapons",
               "--starting-level", "7", "--headless", "--frames", "30", "--data-dir", "/tmp/x",
               "--demo", "--screenshot-dir", "/tmp/shots", "--offline"});
    // Asks whether an exit code is set, not what it is: a set 0, as after --help, would fail here
    // too.
    ASSERT_FALSE(r.exitCode) << r.message;
    const auto& o = r.options;
    EXPECT_TRUE(o.switches.LocalModeOnly);
    EXPECT_TRUE(o.switches.IgnoreRemoteConfig);
    EXPECT_TRUE(o.switches.ClearSave);
    EXPECT_TRUE(o.switches.UnlockWeapons);
    EXPECT_EQ(o.switches.StartingLevel, 7);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.dataDir, fs::path("/tmp/x"));
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.screenshotDir, fs::path("/tmp/shots"));
    EXPECT_TRUE(o.offline);
}

TEST_F(LaunchOptionsTest, ExtraFlagsOfTheExecutableParseBesideTheGamesOwn) {
    // Starts at a value the option refuses, so the 4 below can only come from the parse. The
    // lambda binds it by reference, so it must outlive the parse calls.
    int stage = -1;
    auto extra = [&](engine::cli::CommandLine& app) {
        app.AddOption("--stage", stage, "Stage of the match").NonNegative();
    };
    auto r = ParseLaunchOptions({"bounce-bastion", "--stage", "4", "--frames", "2"}, {}, extra);
    ASSERT_FALSE(r.exitCode) << r.message;
    EXPECT_EQ(stage, 4);
    EXPECT_EQ(r.options.frames, 2);

    // Help succeeds with code 0 and returns its text in the message; finding --stage there shows
    // that the extra flags are listed too.
    auto help = ParseLaunchOptions({"bounce-bastion", "--help"}, {}, extra);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--stage"), std::string::npos);
    auto bad = ParseLaunchOptions({"bounce-bastion", "--stage", "-1"}, {}, extra);
    EXPECT_EQ(bad.exitCode, 2);
}

TEST_F(LaunchOptionsTest, DefaultsWithoutFlagsOrFile) {
    auto r = Parse({});
    ASSERT_FALSE(r.exitCode);
    EXPECT_FALSE(r.options.switches.LocalModeOnly);
    EXPECT_EQ(r.options.switches.StartingLevel, 0);
    // Frames and settings file are optionals that stay empty when not given, while the starting
    // level falls back to plain 0.
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.settingsFile);
}

TEST_F(LaunchOptionsTest, HelpAndBadFlagsStopTheProcess) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // --frames refuses 0, although 0 is a valid starting level. A file named by --settings has to
    // exist, unlike the default settings file.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--starting-level", "-1"}, 2},
        {{"--starting-level", "many"}, 2},
        {{"--frames", "0"}, 2},
        {{"--no-such-flag"}, 2},
        {{"--settings", "/no/such/file.json"}, 2},
    };
    for (const auto& c : cases) {
        auto r = Parse(c.args);
        // Must stop the test when no code is set, because the next line dereferences the optional.
        ASSERT_TRUE(r.exitCode) << c.args[0];
        EXPECT_EQ(*r.exitCode, c.exitCode) << c.args[0];
        EXPECT_FALSE(r.message.empty());
    }
    EXPECT_NE(Parse({"--help"}).message.find("--unlock-weapons"), std::string::npos);
}

TEST_F(LaunchOptionsTest, SettingsFileGivesValuesAndFlagsWin) {
    auto file = Write("s.json", R"({"localModeOnly": true, "startingLevel": 4, "clearSave": true,
        "attributionAppToken": "abcdef123456", "socialApplicationId": "123456789012345"})");
    // The level is given twice, 4 in the file and 9 as a flag, and 9 wins. The switches without a
    // flag keep the file's values.
    auto r = Parse({"--settings", file.string(), "--starting-level", "9"});
    ASSERT_FALSE(r.exitCode) << r.message;
    EXPECT_TRUE(r.options.switches.LocalModeOnly);
    EXPECT_TRUE(r.options.switches.ClearSave);
    EXPECT_EQ(r.options.switches.StartingLevel, 9);
    EXPECT_EQ(r.options.sdk.attributionAppToken, "abcdef123456");
    EXPECT_EQ(r.options.sdk.socialApplicationId, "123456789012345");
    EXPECT_EQ(r.options.settingsFile, file);
}

TEST_F(LaunchOptionsTest, TheStoresFailuresComeFromTheFileOrTheFlag) {
    auto file = Write("f.json", R"({"purchaseFailure": "initialization"})");
    auto fromFile = Parse({"--settings", file.string()});
    ASSERT_FALSE(fromFile.exitCode) << fromFile.message;
    EXPECT_TRUE(fromFile.options.purchaseFailures.initialization);
    auto flag = Parse({"--settings", file.string(), "--purchase-failure", "decline"});
    ASSERT_FALSE(flag.exitCode) << flag.message;
    EXPECT_TRUE(flag.options.purchaseFailures.declinePayments);
    // The word none overrides the file's failure, which is how a run can switch it off without
    // editing the file.
    auto none = Parse({"--settings", file.string(), "--purchase-failure", "none"});
    EXPECT_FALSE(none.options.purchaseFailures.initialization);
    EXPECT_EQ(Parse({"--purchase-failure", "sometimes"}).exitCode, 2);
    EXPECT_EQ(
        Parse({"--settings", Write("g.json", R"({"purchaseFailure": "x"})").string()}).exitCode, 2);
}

TEST_F(LaunchOptionsTest, DefaultSettingsFileIsOptional) {
    // The path comes in as the default, not through --settings, so a missing file is no error
    // here.
    auto missing = Parse({}, dir / "absent.json");
    EXPECT_FALSE(missing.exitCode);
    auto file = Write("bounce-bastion.json", R"({"unlockWeapons": true})");
    auto present = Parse({}, file);
    ASSERT_FALSE(present.exitCode);
    EXPECT_TRUE(present.options.switches.UnlockWeapons);
}

TEST_F(LaunchOptionsTest, BadSettingsFilesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // An array is valid JSON but still refused, since the top level must be an object. 4294967296
    // is 2^32, whose low 32 bits are all zero, and 18446744073709551615 is 2^64 - 1, too big for a
    // signed 64-bit integer; both must be reported as out of range, not cut down to fit.
    const Case cases[] = {
        {"not json", "is not a JSON object"},
        {"[1, 2]", "is not a JSON object"},
        {R"({"clearSave": "yes"})", "\"clearSave\" must be true or false"},
        {R"({"startingLevel": 1.5})", "\"startingLevel\" must be a whole number"},
        {R"({"startingLevel": -3})", "\"startingLevel\" must be 0 or more"},
        // Read as 0 (and 1) once, by dropping the high bits.
        {R"({"startingLevel": 4294967296})", "\"startingLevel\" is out of range"},
        {R"({"startingLevel": 18446744073709551615})", "\"startingLevel\" is out of range"},
        {R"({"socialApplicationId": 123})", "\"socialApplicationId\" must be a text"},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so the checks below see only what this file left behind.
        LaunchOptions options;
        std::string error = ReadSettingsFile(Write("bad.json", c.text), options);
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
        // A refused file is not recorded as the settings file, and its bad level does not reach
        // the options.
        EXPECT_FALSE(options.settingsFile);
        EXPECT_EQ(options.switches.StartingLevel, 0);
    }
}

// The validators return an empty string to accept and a reason to refuse. The refused tokens
// differ from the good one in letter case or length, the refused ids by a trailing letter or by
// being empty.
TEST(SdkSettings, TokenAndIdForms) {
    EXPECT_EQ(ValidateAttributionAppToken("abcdef123456"), "");
    EXPECT_NE(ValidateAttributionAppToken("ABCDEF123456"), "");
    EXPECT_NE(ValidateAttributionAppToken("abc"), "");
    EXPECT_EQ(ValidateSocialApplicationId("123456789012345"), "");
    EXPECT_NE(ValidateSocialApplicationId("12345678901234x"), "");
    EXPECT_NE(ValidateSocialApplicationId(""), "");
}

}  // namespace
}  // namespace Ombrel::Controllers
