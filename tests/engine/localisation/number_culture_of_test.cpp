/*
 * Formats 1234567 under the culture found for several locale spellings, with underscore, hyphen or
 * encoding suffix; "C" and an empty name group with commas, as en_US does.
 */
#include "engine/localisation/number_culture_of.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NumberCultureOf, GroupsDigitsTheWayTheLocaleDoes) {
    struct Case {
        const char* locale;
        const char* text;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "1,234,567"},     {"pt_BR.UTF-8", "1.234.567"}, {"de-DE", "1.234.567"},
        {"fr_FR", "1\u00A0234\u00A0567"}, {"C", "1,234,567"},           {"", "1,234,567"},
    };
    // The culture is shared state, so it is put back afterwards.
    const NumberCulture before = CurrentNumberCulture();
    for (const Case& c : cases) {
        SetNumberCulture(NumberCultureOf(c.locale));
        EXPECT_EQ(Format("{0:n0}", 1234567), c.text) << c.locale;
    }
    SetNumberCulture(before);
}

}  // namespace
}  // namespace engine
