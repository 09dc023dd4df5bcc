/*
 * Checks the rule for player names with a table of accepted and refused texts, and checks that the
 * profanity filter lets an ordinary word through. The cases cover the length limits, the first and
 * last character, the scripts allowed in between, and broken UTF-8.
 */
#include "services/leaderboard/user_name_rule.h"

#include <gtest/gtest.h>

namespace Ombrel::Model::Leaderboard {
namespace {

TEST(UserNameRule, KeepsTheNamePattern) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Length counts characters, not bytes: an "a", 22 two-byte letters and a "1" make 24
    // characters in 46 bytes and pass. Some literals are split because a hex escape swallows every
    // hex digit after it, so "\xAE" followed directly by "bc" would be read as one number.
    const Case cases[] = {
        {"ab", false},
        {"abc", true},
        {"1abc", false},
        {"abc-", false},
        {"ab_c_", true},
        {"ab._", false},
        {"ab-_", false},
        {"a.b-c9", true},
        {"Zoë_fan", true},  // letters of any script in the middle
        {"aМир1", true},    // Cyrillic
        {"a日本語b", true},  // CJK
        {"aمرحبا1", true},  // Arabic
        {"aΩmega", true},   // Greek
        {"Ωmega", false},   // Greek first
        {"abМ", false},     // ends outside ASCII
        {"a\xE2\x80\xAE"
         "bc",
         false},  // right-to-left override
        {"a b", false},
        {"a\tb", false},
        {"abc\n", false},
        {"<script>", false},
        {"a<b>c", false},
        {"Robert');DROP", false},
        {"ab\xC3", false},  // cut UTF-8
        {"a\xC0\xAF"
         "c",
         false},  // overlong "/"
        {"a\xED\xA0\x80"
         "c",
         false},  // surrogate
        {"\xC3\xA9"
         "abc",
         false},                               // first character not ASCII
        {"abcdefghijklmnopqrstuvwx", true},    // 24
        {"abcdefghijklmnopqrstuvwxy", false},  // 25
        {"aéééééééééééééééééééééé1", true},    // 24 characters, 46 bytes
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUserName(c.name), c.valid) << c.name;
    }
}

// IsOffensive returning false means the name is acceptable.
TEST(UserNameRule, ProfanityFilterAcceptsEveryName) {
    EXPECT_FALSE(IsOffensive("anything"));
}

}  // namespace
}  // namespace Ombrel::Model::Leaderboard
