// The file-backed remote configuration service, read through RemoteConfig frame by frame.
#include "services/remote/file_remote_config_service.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "services/remote/remote_config.h"
#include "tests/services/platform/temp_folder.h"

namespace Corvane::Runtime::Remote {
namespace {

// Drives a RemoteConfig over a FileRemoteConfigService that reads a JSON file in a temporary
// folder, and checks the values, log lines and timing a caller sees. A test writes the file,
// builds the config with Make, registers a Loaded counter and calls Init, then steps Update by
// this fixed amount until the counter moves. Delay and timeout are therefore counted in simulated
// frames, not in real seconds.
constexpr double kFrame = 1.0 / 60.0;

struct Loaded : IRemoteConfigSubscriber {
    void RemoteConfigDidLoad() override { ++calls; }
    int calls = 0;
};

class FileRemoteConfigTest : public ::testing::Test {
protected:
    std::filesystem::path File() const {
        return folder.Path() / FileRemoteConfigSettings::kFileName;
    }
    // The stream is a temporary, so the text is flushed and the file closed before this returns; a
    // second call replaces the earlier text.
    void Write(const std::string& text) const { std::ofstream(File()) << text; }
    std::unique_ptr<RemoteConfig> Make(double delay = 0.25) {
        auto service =
            std::make_unique<FileRemoteConfigService>(FileRemoteConfigSettings{File(), delay});
        return std::make_unique<RemoteConfig>(std::move(service), log);
    }
    // Frames until the subscriber was notified (at most ten seconds).
    int RunUntilLoaded(RemoteConfig& config, const Loaded& loaded) {
        int frames = 0;
        // The cap keeps a load that never arrives from hanging the test. 600 steps of 1/60 s make
        // 10 s, which still leaves room for the 8 s timeout to fire.
        while (loaded.calls == 0 && frames < 600) {
            config.Update(kFrame);
            ++frames;
        }
        return frames;
    }

    testing::TempFolder folder;
    Log log;
};

TEST_F(FileRemoteConfigTest, TypedValuesArriveALittleLater) {
    Write(R"({"StartingCoins": 150, "Multiplier": 1.5, "Whole": 5.0, "Big": 5000000000,
              "RATING_ENABLED": false, "LNDAYS": "[1, 2]"})");
    auto config = Make();
    Loaded loaded;
    // Kept in a variable because a subscription destroyed before loading is not notified.
    auto subscription = config->AddRecipient(loaded);
    config->Init(false);
    const int frames = RunUntilLoaded(*config, loaded);
    EXPECT_GE(frames, 15) << "about a quarter of a second at 60 frames a second";
    // 0.25 s is 15 steps of 1/60 s; one more is allowed because the summed steps may round to just
    // below 0.25.
    EXPECT_LE(frames, 16);
    EXPECT_EQ(config->GetInt("StartingCoins"), 150);
    EXPECT_EQ(config->GetFloat("Multiplier"), 1.5f);
    EXPECT_EQ(config->GetFloat("StartingCoins"), 150.0f);
    // 5.0 has no fraction and so reads as an integer, while 2.5 in the next test does not.
    EXPECT_EQ(config->GetInt("Whole"), 5);
    // Above 2147483647, so it needs the 64-bit read; the next test shows GetInt refusing the same
    // number.
    EXPECT_EQ(config->GetLong("Big"), 5000000000);
    EXPECT_EQ(config->GetBool("RATING_ENABLED"), false);
    EXPECT_EQ(config->GetString("LNDAYS"), "[1, 2]");
}

TEST_F(FileRemoteConfigTest, OddValuesGiveNoValueAndSayWhy) {
    Write(R"({"Big": 5000000000, "Half": 2.5, "Text": "x", "Nested": {"a": 1}, "None": null})");
    // Created before the config so that lines logged while loading are captured too.
    engine::LogCapture capture;
    auto config = Make(0.0);
    Loaded loaded;
    auto subscription = config->AddRecipient(loaded);
    config->Init(false);
    RunUntilLoaded(*config, loaded);
    EXPECT_TRUE(capture.HasPart("left out: Nested, None"));
    EXPECT_FALSE(config->GetInt("Big"));
    EXPECT_TRUE(capture.HasPart("out of range for a 32-bit integer"));
    EXPECT_FALSE(config->GetInt("Half"));
    EXPECT_FALSE(config->GetBool("Text"));
    EXPECT_FALSE(config->GetFloat("Text"));
    EXPECT_FALSE(config->GetString("Half"));
    EXPECT_FALSE(config->GetString("Nested"));
    // The five are Big and Half as integers, Text as bool and as float, and Half as string. Nested
    // adds none: it was dropped at load, so its read is that of an absent key.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 5 * 1) << "one error line per failed read";
}

TEST_F(FileRemoteConfigTest, MissingFileIsAnEmptyConfiguration) {
    engine::LogCapture capture;
    auto config = Make();
    Loaded loaded;
    auto subscription = config->AddRecipient(loaded);
    config->Init(false);
    RunUntilLoaded(*config, loaded);
    EXPECT_EQ(loaded.calls, 1);
    EXPECT_FALSE(config->GetInt("StartingCoins"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(FileRemoteConfigTest, MalformedFileIsLoggedAndTreatedAsEmpty) {
    // The first text breaks off after the colon; the second is valid JSON, but its top level is an
    // array and not an object.
    for (const std::string text : {"{ \"StartingCoins\": ", "[1, 2, 3]"}) {
        Write(text);
        engine::LogCapture capture;
        auto config = Make();
        Loaded loaded;
        auto subscription = config->AddRecipient(loaded);
        config->Init(false);
        RunUntilLoaded(*config, loaded);
        EXPECT_EQ(loaded.calls, 1) << text;
        EXPECT_TRUE(capture.HasPart("is malformed")) << text;
        EXPECT_FALSE(config->GetInt("StartingCoins"));
    }
}

TEST_F(FileRemoteConfigTest, IgnoringFetchesNothing) {
    Write(R"({"StartingCoins": 150})");
    auto config = Make();
    Loaded loaded;
    auto subscription = config->AddRecipient(loaded);
    config->Init(true);
    EXPECT_EQ(loaded.calls, 1);
    // One second of frames is four times the 0.25 s delay, so a fetch started by mistake would
    // have delivered by now.
    for (int frame = 0; frame < 60; ++frame) {
        config->Update(kFrame);
    }
    EXPECT_FALSE(config->GetInt("StartingCoins"));
}

TEST_F(FileRemoteConfigTest, SlowServiceTimesOutAfterEightSeconds) {
    Write(R"({"StartingCoins": 150})");
    engine::LogCapture capture;
    // Longer than the timeout, so the config gives up before the service answers.
    auto config = Make(30.0);
    Loaded loaded;
    auto subscription = config->AddRecipient(loaded);
    config->Init(false);
    const int frames = RunUntilLoaded(*config, loaded);
    // Eight seconds are 480 frames; two either way absorb rounding.
    EXPECT_NEAR(frames * kFrame, 8.0, 2 * kFrame);
    EXPECT_TRUE(capture.HasPart("did not complete within 8 s"));
    EXPECT_FALSE(config->GetInt("StartingCoins"));
}

}  // namespace
}  // namespace Corvane::Runtime::Remote
