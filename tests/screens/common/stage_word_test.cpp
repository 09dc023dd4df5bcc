// stage_word_test.cpp -- every screen names a stage with the hub's word, in every language.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/localisation/localisation.h"

namespace {

// Takes the hub's text for stage 2 as the reference in each loaded language and compares the other
// terms with it, using the real localisation folder.
TEST(StageWord, CardHudAndHubSayTheSameInEveryLanguage) {
    engine::Localisation loc;
    ASSERT_GE(loc.LoadFolder(BB_LOCALISATION_DIR), 2);
    const std::map<std::string, std::string, std::less<>> two{{"LEVEL_NUMBER", "2"}};
    auto named = [&](const char* term) {
        return engine::ApplyParameters(loc.Translate(term, term), two);
    };
    for (const std::string& language : loc.Languages()) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(loc.SetLanguage(language));
        const std::string hub = loc.FormatTerm("upgrade_screen_next_stage_format", 2);
        // For a text like "Stage 2" this gives "Stage"; a text with no space is taken whole, since
        // find then returns npos.
        const std::string word = hub.substr(0, hub.find(' '));
        ASSERT_FALSE(word.empty());
        EXPECT_EQ(named("Screens/title_level"), hub);  // the stage-start card
        EXPECT_EQ(named("ingame_level"), hub);         // the endless and challenge counter
        // Only the tail is compared, so this term may put other words before the stage.
        const std::string next = named("Screens/upgrade_next_stage");
        EXPECT_EQ(next.substr(next.size() - hub.size()), hub);
        EXPECT_NE(loc.Translate("ingame_new_level").find(word), std::string::npos);
    }
}

}  // namespace
