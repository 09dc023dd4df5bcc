// Default texts and "{n}" substitution of the services' log lines.
#include "services/log/text_format.h"

#include <gtest/gtest.h>

namespace Corvane::Runtime::TextFormat {
namespace {

// Floats give the short decimal text, without trailing zeros or a needless ".0"; 1e-5f turns into
// an exponent with a capital E and two digits.
TEST(ServicesTextFormat, DefaultTexts) {
    EXPECT_EQ(ToText(0.916f), "0.916");
    EXPECT_EQ(ToText(1.0f), "1");
    EXPECT_EQ(ToText(2.5f), "2.5");
    EXPECT_EQ(ToText(1e-5f), "1E-05");
    EXPECT_EQ(ToText(8.0), "8");
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(std::int64_t{-12}), "-12");
}

// Doubled braces stand for literal ones, so "{{0}}" yields "{0}". An index without an argument, or
// a brace left open, stays in the text unchanged instead of failing.
TEST(ServicesTextFormat, SubstitutesItemsAndKeepsWhatItCannotFill) {
    EXPECT_EQ(Format("{1} and {0}", 1, "two"), "two and 1");
    EXPECT_EQ(Format("{{0}} {0}", 3), "{0} 3");
    EXPECT_EQ(Format("missing {1}", 3), "missing {1}");
    EXPECT_EQ(Format("open {0", 3), "open {0");
}

}  // namespace
}  // namespace Corvane::Runtime::TextFormat
