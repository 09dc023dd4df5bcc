/*
 * Checks that player names are refused when a listed word hides behind case, accents, digits,
 * separators or repeated letters. Both the names and the expected results rest on one normal form,
 * which is also tested directly.
 */
#include "model/leaderboard/profanity_filter.h"

#include <gtest/gtest.h>

#include "model/config/loader/designer_data.h"

namespace Ombrel::Util {
namespace {

TEST(ProfanityFilter, RefusesListedWordsThroughTheirDisguises) {
    const ProfanityFilter filter = ProfanityFilter(Model::LoadDesignerData(BB_DATA_DIR).profanity);
    struct Case {
        const char* name;
        bool offensive;
    };
    // Harmless words that merely contain a rude one, such as "computador", must pass.
    const Case cases[] = {
        {"abc", false},       {"Scunthorpe", false}, {"computador", false}, {"enviado", false},
        {"Zoë_fan", false},   {"FuckYou", true},     {"f.u.c.k", true},     {"fuuuck", true},
        {"sh1t_head", true},  {"a$$hole", true},     {"Merda1", true},      {"caralho_", true},
        {"desgraçado", true}, {"desgracado", true},  {"oTaRiO", true},      {"p0rra", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter.IsOffensive(c.name), c.offensive) << c.name;
}

TEST(ProfanityFilter, NormalisesCaseAccentsDigitsAndRuns) {
    // Separators go before runs are merged, so the "ã" and the 4 become a single "a".
    EXPECT_EQ(ProfanityFilter::Normalise("ÁÉÍÓÚ-ç_ã 4ll 0k"), "aeioucalok");
    EXPECT_EQ(ProfanityFilter::Normalise("Aaa.bBb"), "ab");
    // 1, 3, 3, 7 map to i, e, e, t, and the double e shrinks to one.
    EXPECT_EQ(ProfanityFilter::Normalise("1337"), "iet");
}

TEST(ProfanityFilter, WithoutAListNothingIsRefused) {
    EXPECT_FALSE(ProfanityFilter{}.IsOffensive("fuck"));
}

}  // namespace
}  // namespace Ombrel::Util
