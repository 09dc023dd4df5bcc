// Number lists and text checks of the helper utilities.
#include "services/helper/utils.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Corvane::Helper::Utils {
namespace {

using Ints = std::vector<std::int32_t>;
using Floats = std::vector<float>;

// The whole text must parse or the result is nullopt, so the empty item in "1,,2" or after "1,"
// spoils the list.
TEST(HelperUtils, IntLists) {
    struct Case {
        std::string text;
        std::optional<Ints> expected;
    };
    // "-1" is expected as 1, so the sign is not carried over. "99999999999" is above the int32
    // limit of 2147483647 and gives nullopt rather than a wrapped number.
    const Case cases[] = {
        {"[2, 4, 11]", Ints{2, 4, 11}},
        {"-1", Ints{1}},
        {"", std::nullopt},
        {"7", Ints{7}},
        {"1.5", std::nullopt},
        {"1,,2", std::nullopt},
        {"1,", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", std::nullopt},
        {"array: 3, 5", Ints{3, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertStringToIntList(c.text), c.expected) << "text: " << c.text;
    }
}

// A whole number such as "4" is accepted here, while the integer list refuses "1.5". Exact
// comparison works because both sides are the float nearest to the same decimal text.
TEST(HelperUtils, FloatLists) {
    struct Case {
        std::string text;
        std::optional<Floats> expected;
    };
    const Case cases[] = {
        {"array: 0.916, 2.916", Floats{0.916f, 2.916f}},
        {"[0.916, 2.916, 3.916, 6.916]", Floats{0.916f, 2.916f, 3.916f, 6.916f}},
        {"-2.5", Floats{2.5f}},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,", std::nullopt},
        {"4", Floats{4.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertStringToFloatList(c.text), c.expected) << "text: " << c.text;
    }
}

// This is no trim: a single space is invalid, yet two spaces or a lone tab count as valid text.
TEST(HelperUtils, IsStringValid) {
    EXPECT_FALSE(IsStringValid(std::nullopt));
    EXPECT_FALSE(IsStringValid(""));
    EXPECT_FALSE(IsStringValid(" "));
    EXPECT_TRUE(IsStringValid("  "));
    EXPECT_TRUE(IsStringValid("\t"));
    EXPECT_TRUE(IsStringValid(std::string("x")));
}

}  // namespace
}  // namespace Corvane::Helper::Utils
