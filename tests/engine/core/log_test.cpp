// Engine log: capture and levels.
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks that a LogCapture alive while lines are logged keeps their level, tag and exact text,
// repeated spaces included, and that Has, HasPart and Count search those kept lines.
TEST(Log, CaptureSeesExactLinesWithLevelAndTag) {
    LogCapture capture;
    Log::Error("ERROR        x 5", "VelkitApp");
    Log::Warning("careful");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[0].tag, "VelkitApp");
    EXPECT_TRUE(capture.Has("ERROR        x 5"));
    EXPECT_TRUE(capture.HasPart("care"));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
