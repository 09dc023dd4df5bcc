/*
 * Compares whole addresses built by PrivacyPageUrl from a base, a game name and a player, so the
 * order, separators and escapes are all pinned.
 */
#include "screens/common/privacy_page.h"

#include <gtest/gtest.h>

namespace Ombrel::Controllers {
namespace {

TEST(PrivacyPage, QueryValuesAreEncodedAndThePlayerGoesLast) {
    struct Case {
        PrivacyPageSettings settings;
        std::string player;
        std::string url;
    };
    // A base that already has a query is continued with '&' instead of a second '?', and an empty
    // player still gives "&p=". Escaping is per byte: C3 A9 becomes %C3%A9.
    const Case cases[] = {
        {{"https://p.example/privacy-policy/", "bounce-bastion"},
         "6f1c-22",
         "https://p.example/privacy-policy/?game=bounce-bastion&p=6f1c-22"},
        {{"https://p.example/privacy-policy/", "a b&c=d"},
         "x/y?z#",
         "https://p.example/privacy-policy/?game=a%20b%26c%3Dd&p=x%2Fy%3Fz%23"},
        {{"https://p.example/privacy-policy/?lang=pt", "g"},
         "",
         "https://p.example/privacy-policy/?lang=pt&game=g&p="},
        {{"https://p.example/privacy-policy/", "jogo"},
         "\xC3\xA9",
         "https://p.example/privacy-policy/?game=jogo&p=%C3%A9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrivacyPageUrl(c.settings, c.player), c.url);
}

}  // namespace
}  // namespace Ombrel::Controllers
