// Events file: one JSON line per event, parameters in order, rotation by size.
#include "services/platform/events_file_recorder.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/services/platform/temp_folder.h"

namespace Corvane::Runtime::Platform {
namespace {

// Checks the events file by recording events and reading the file back from disk. Each test has
// its own temporary folder and recorder, and collection must be started before events are kept.
// The helper returns one string per line, which equals one event, so tests can count lines or
// parse them one by one. A missing file gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Early events are discarded, not buffered: after the start only the later one is in the file, and
// before it the file doesn't even exist.
TEST(EventsFileRecorder, DropsEventsUntilCollectionStarts) {
    testing::TempFolder folder;
    EventsFileRecorder recorder({folder.Path()});
    recorder.RecordEvent("early", {});
    EXPECT_FALSE(std::filesystem::exists(recorder.FilePath()));
    ASSERT_FALSE(recorder.StartDataCollection().IsFailed());
    recorder.RecordEvent("late", {});
    EXPECT_EQ(Lines(recorder.FilePath()).size(), 1u);
}

TEST(EventsFileRecorder, WritesTimeNameAndOrderedParameters) {
    testing::TempFolder folder;
    EventsFileRecorder recorder({folder.Path()});
    recorder.StartDataCollection();
    // The keys are deliberately not in alphabetical order, and the quote in the last value checks
    // the escaping.
    recorder.RecordEvent("match_end", {{"result", "lose"}, {"game_level", "3"}, {"a", "x\"y"}});
    recorder.RecordEvent("rating_box_view", {});
    const auto lines = Lines(recorder.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    // The ordered type keeps the order of the file. Plain nlohmann::json sorts its keys and would
    // give a, game_level, result whatever was written.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["name"], "match_end");
    // Only the length is compared, since the time itself differs on each run: 24 characters, with
    // milliseconds and a closing Z.
    EXPECT_EQ(first["time"].get<std::string>().size(),
              std::string("2026-12-22T22:30:00.125Z").size());
    std::vector<std::string> keys;
    for (const auto& item : first["parameters"].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"result", "game_level", "a"}));
    EXPECT_EQ(first["parameters"]["a"], "x\"y");
    // An event without parameters still parses, and its parameters count as empty.
    EXPECT_TRUE(nlohmann::json::parse(lines[1])["parameters"].empty());
}

TEST(EventsFileRecorder, RotatesBySize) {
    testing::TempFolder folder;
    // Limits a file to 300 bytes. Time, name, key and value alone take 24 + 7 + 3 + 5 = 39
    // characters, so ten events need at least 390 and must rotate.
    EventsFileRecorder recorder({folder.Path(), 300});
    recorder.StartDataCollection();
    for (int i = 0; i < 10; ++i) {
        recorder.RecordEvent("event_" + std::to_string(i), {{"key", "value"}});
    }
    EXPECT_LE(std::filesystem::file_size(recorder.FilePath()), 300u);
    ASSERT_TRUE(std::filesystem::exists(recorder.RotatedFilePath()));
    EXPECT_LE(std::filesystem::file_size(recorder.RotatedFilePath()), 300u);
    const auto current = Lines(recorder.FilePath());
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(nlohmann::json::parse(current.back())["name"], "event_9") << "newest stays current";
}

// A failed start must also leave the recorder not collecting.
TEST(EventsFileRecorder, InjectedCollectionFailure) {
    testing::TempFolder folder;
    EventsFileRecorder recorder({folder.Path()});
    recorder.failDataCollection = true;
    EXPECT_TRUE(recorder.StartDataCollection().IsFailed());
    EXPECT_FALSE(recorder.IsCollecting());
}

}  // namespace
}  // namespace Corvane::Runtime::Platform
