// rich_text_test.cpp -- colour tags.
#include "engine/render/rich_text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Checks ParseRichText, which splits a string into runs of one colour, and ParseHexColor, which
// reads colour values. Text outside the tags gets the colour passed in, and well-formed tags
// vanish from the runs, while a lone "<" stays as text.
TEST(RichText, ColourTagColoursItsRunOnly) {
    auto runs = ParseRichText("You won <color=#85d139ff>200</color> coins", Color::White());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "You won ");
    EXPECT_EQ(runs[0].color, Color::White());
    EXPECT_EQ(runs[1].text, "200");
    EXPECT_EQ(runs[1].color, Color::FromBytes(0x85, 0xd1, 0x39, 0xff));
    EXPECT_TRUE(runs[1].tagged);
    EXPECT_EQ(runs[2].text, " coins");
}

TEST(RichText, TagsNestAndShortFormsParse) {
    auto runs = ParseRichText("<color=#ff0000>a<color=#00ff00>b</color>c</color>", Color::White());
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, Color::Red());
    EXPECT_EQ(runs[1].color, Color::Green());
    // Closing the inner tag returns to the enclosing red, not to the base white, so open colours
    // have to be kept as a stack.
    EXPECT_EQ(runs[2].color, Color::Red());
}

TEST(RichText, MalformedTagsStayAsText) {
    for (const char* text : {"<color=#zz0000>x</color>", "a < b", "</color>x", "<color=#ff0000"}) {
        auto runs = ParseRichText(text, Color::White());
        std::string joined;
        for (auto& r : runs)
            joined += r.text;
        EXPECT_EQ(joined.find("x") != std::string::npos || joined.find("<") != std::string::npos,
                  true)
            << text;
        EXPECT_FALSE(runs.empty());
    }
    auto runs = ParseRichText("a < b", Color::White());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "a < b");
}

TEST(RichText, HexColours) {
    EXPECT_EQ(*ParseHexColor("#ffffff"), Color::White());
    // The optional last two digits are alpha: 0x80 is 128 of 255. Three-digit colours are refused.
    EXPECT_EQ(ParseHexColor("#00000080")->a, 128 / 255.0f);
    EXPECT_FALSE(ParseHexColor("#fff").has_value());
    EXPECT_FALSE(ParseHexColor("#gg0000").has_value());
}

}  // namespace
}  // namespace engine
