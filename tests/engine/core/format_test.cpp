// Composite formats, default texts and invariant parsing.
#include "engine/core/format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// Pins down how values become text and how text becomes numbers. Format fills items of the form
// {index,width:specifier} from its arguments, ToText gives the default text of a single value, and
// the TryParse functions read numbers back. The number culture is shared state, so the test that
// changes it must put it back.
TEST(Format, CompositeItems) {
    EXPECT_EQ(Format("{0}", 5), "5");
    EXPECT_EQ(Format("{0}/{1}", 3, 10), "3/10");
    EXPECT_EQ(Format("{1} {0} {1}", "a", "b"), "b a b");
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Format("[{0,4}][{0,-4}]", 12), "[  12][12  ]");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("x{0}", std::string("yz")), "xyz");
    EXPECT_EQ(Format("{0}", 'c'), "c");
}

// A translation chooses its own padding and digits; these asked for gigabytes.
TEST(Format, PaddingAndDigitsATextAsksForAreBounded) {
    // Width stops at 1000 characters; the next case adds one for the bar after the item. Its width
    // is the lowest 32-bit integer, which has no positive counterpart in that type.
    EXPECT_EQ(Format("{0,617912649}", 2).size(), 1000u);
    EXPECT_EQ(Format("{0,-2147483648}|", 2).size(), 1001u);
    // Digit counts stop at 99, even when the number asked for does not fit in 32 bits.
    EXPECT_EQ(Format("{0:D999999999}", 5).size(), 99u);
    EXPECT_EQ(Format("{0:X99999999999}", 255).size(), 99u);
    EXPECT_EQ(Format("{0:D3}", 5), "005");
}

TEST(Format, MissingArgumentIsReportedAndKept) {
    LogCapture capture;
    EXPECT_EQ(Format("a {1} b", 1), "a {1} b");
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

struct NumberCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(Format, NumberFormats) {
    // Halves round away from zero: 2.5 gives 3 and 2.25 gives 2.3. Rounding can carry into a new
    // group, as 999.5 does. A # prints no padding zero, so 0.5 becomes .5 and 1999.999 becomes
    // 2000 without a point.
    const NumberCase cases[] = {
        {"{0:n0}", 1234567.0, "1,234,567"},
        {"{0:n0}", 999.5, "1,000"},
        {"{0:n0}", -1234.4, "-1,234"},
        {"{0:N2}", 1234.5, "1,234.50"},
        {"{0:n0}", 0.4, "0"},
        {"${0:####.##}", 12.5, "$12.5"},
        {"${0:####.##}", 4.99, "$4.99"},
        {"${0:####.##}", 1999.999, "$2000"},
        {"${0:####.##}", 0.5, "$.5"},
        {"{0:0.00}", 2.0, "2.00"},
        {"{0:#,##0}", 1234567.0, "1,234,567"},
        {"{0:00}", 7.0, "07"},
        {"{0:F1}", 2.25, "2.3"},
        {"{0:F0}", 2.5, "3"},
        {"{0:D3}", 7.0, "007"},
        {"{0:0%}", 0.25, "25%"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Format(c.format, c.value), c.expected) << c.format << " " << c.value;
    }
    EXPECT_EQ(Format("{0:n0}", 1234567), "1,234,567");
    EXPECT_EQ(Format("{0:D4}", 42), "0042");
    EXPECT_EQ(Format("{0:X}", 255), "FF");
}

TEST(Format, CultureSeparators) {
    // The first string separates groups, the second marks decimals.
    SetNumberCulture({".", ","});
    EXPECT_EQ(Format("{0:n0}", 1234567), "1.234.567");
    EXPECT_EQ(Format("{0:N1}", 1234.25f), "1.234,3");
    // An empty culture restores the default separators for the tests that follow.
    SetNumberCulture({});
    EXPECT_EQ(Format("{0:n0}", 1234567), "1,234,567");
}

TEST(Format, DefaultTextOfFloatsIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* expected;
    };
    // Each text has just enough digits to read back as the same float. Size alone does not decide
    // on an exponent: 1e7 gets one, the larger 12345678 does not.
    const Case cases[] = {
        {0.916f, "0.916"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {0.0f, "0"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1234567.0f, "1234567"},
        {1e7f, "1E+07"},
        {12345678.0f, "12345678"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.0f / 3.0f, "0.33333334"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToText(c.value), c.expected) << c.expected;
    EXPECT_EQ(ToText(0.1), "0.1");
    EXPECT_EQ(ToText(1e15), "1E+15");
    EXPECT_EQ(ToText(1e14), "100000000000000");
    EXPECT_EQ(ToText(1.0 / 3.0), "0.3333333333333333");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(Format("{0}", 0.916f), "0.916");
    EXPECT_EQ(Format("{0}", std::nanf("")), "NaN");
}

TEST(Format, InvariantParsing) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    // Commas are dropped as group marks without checking their place, so "1,5" reads as 15, not
    // 1.5.
    const Case cases[] = {
        {"1.5", true, 1.5f},    {" -0.25 ", true, -0.25f},  {"+3", true, 3.0f},
        {"1e3", true, 1000.0f}, {"1,234.5", true, 1234.5f}, {"1,5", true, 15.0f},
        {"abc", false, 0},      {"1.5x", false, 0},         {"", false, 0},
        {"--1", false, 0},      {".5", true, 0.5f},         {"1.2.3", false, 0},
    };
    for (const Case& c : cases) {
        // A marker value, to show that a failed parse leaves the output untouched.
        float out = -99.0f;
        EXPECT_EQ(TryParseFloat(c.text, out), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(out, c.value) << c.text;
        else
            EXPECT_EQ(out, -99.0f) << c.text;
    }
    float big = 0;
    // A float too large still parses, as infinity; an integer too large is refused below.
    EXPECT_TRUE(TryParseFloat("1e50", big));
    EXPECT_TRUE(std::isinf(big));
    int i = 0;
    EXPECT_TRUE(TryParseInt(" 42 ", i));
    EXPECT_EQ(i, 42);
    EXPECT_FALSE(TryParseInt("4.2", i));
    EXPECT_FALSE(TryParseInt("99999999999", i));
}

}  // namespace
}  // namespace engine
