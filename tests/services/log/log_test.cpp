// Services log: only errors reach the engine log, prefixed and tagged.
#include "services/log/log.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace Corvane::Runtime {
namespace {

// The padding after ERROR is part of the stored text, so the comparison covers its exact width.
// The tag is the app name a new Log starts with.
TEST(ServicesLog, ErrorWritesPrefixAndFormattedMessageTaggedWithAppName) {
    engine::LogCapture capture;
    Log log;
    log.Error("x {0}", 5);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(capture.Lines()[0].tag, "VelkitApp");
    EXPECT_EQ(capture.Lines()[0].text, "ERROR        x 5");
}

// AppName is set after construction and must be used by the next call. The boolean is written as
// "True", with a capital.
TEST(ServicesLog, ErrorUsesTheConfiguredAppName) {
    engine::LogCapture capture;
    Log log;
    log.AppName = "Bastion";
    log.Error("{0}/{1}", "a", true);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].tag, "Bastion");
    EXPECT_EQ(capture.Lines()[0].text, "ERROR        a/True");
}

// The capture sees the engine log, so its being empty shows that these four levels stop before it,
// with or without arguments.
TEST(ServicesLog, OtherLevelsWriteNothing) {
    engine::LogCapture capture;
    const Log log;
    log.Debug("x {0}", 1);
    log.Info("x");
    log.Verbose("x {0}", 2.5f);
    log.Warning("warning {0}", "text");
    EXPECT_TRUE(capture.Lines().empty());
}

// One call gives two lines, in this order: the prefixed message at level Error, then the bare
// what() text of the exception at level Exception.
TEST(ServicesLog, ErrorWithExceptionAddsTheExceptionLine) {
    engine::LogCapture capture;
    const Log log;
    log.Error(std::runtime_error("boom"), "Getting key {0}", "LNDAYS");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "ERROR        Getting key LNDAYS");
    EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Exception);
    EXPECT_EQ(capture.Lines()[1].text, "boom");
}

// The start line differs from errors in having no prefix and an empty tag, and its level is Plain.
TEST(ServicesLog, InitializeWritesThePlainStartLine) {
    engine::LogCapture capture;
    const Log log;
    log.Initialize();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Plain);
    EXPECT_EQ(capture.Lines()[0].tag, "");
    EXPECT_EQ(capture.Lines()[0].text, "Application started - awake");
}

}  // namespace
}  // namespace Corvane::Runtime

namespace Corvane::Runtime {
namespace {

// The discardedLines hook receives the text with its items already filled in, which allows a test
// to check lines that the engine log never gets.
TEST(ServicesLog, DiscardedLinesCanBeObservedWithoutReachingTheEngineLog) {
    engine::LogCapture capture;
    Log log;
    std::vector<std::string> seen;
    // Captures by reference, so seen must outlive any call made through this log.
    log.discardedLines = [&](Log::Level, const std::string& line) { seen.push_back(line); };
    log.Debug("DeltaDNA: Tracking event: {0}", "match_end");
    EXPECT_EQ(seen, (std::vector<std::string>{"DeltaDNA: Tracking event: match_end"}));
    EXPECT_TRUE(capture.Lines().empty());
}

}  // namespace
}  // namespace Corvane::Runtime
