// UI texts bound to terms show the current language's text with their parameters.
#include "engine/ui_localisation/localisation_text_localizer.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Binds a UI text to terms held by a Localisation and checks what it shows as parameters, language
// and term change. The localizer is the link: the scene's UiSystem gets a pointer to it, and texts
// reach the current language through it. A language switch shows on the next read, without binding
// the text again.
TEST(LocalisationTextLocalizer, BoundTextFollowsTermParametersAndLanguage) {
    Localisation loc;
    ASSERT_TRUE(loc.LoadLanguage("en", R"({"level": "Level {[LEVEL_NUMBER]}"})"));
    ASSERT_TRUE(loc.LoadLanguage("pt-BR", R"({"level": "Nível {[LEVEL_NUMBER]}"})"));
    ASSERT_TRUE(loc.SetLanguage("en"));
    LocalisationTextLocalizer localizer(loc);
    Scene scene;
    ui::UiSystem::Of(scene).SetLocalizer(&localizer);
    auto& text = scene.CreateObject("label").AddComponent<ui::Text>();

    text.SetTerm("level");
    text.SetParameter("LEVEL_NUMBER", "12");
    EXPECT_EQ(text.GetText(), "Level 12");
    loc.SetLanguage("pt-BR");
    EXPECT_EQ(text.GetText(), "Nível 12");
    text.SetTerm("no_such_term");
    EXPECT_EQ(text.GetText(), "no_such_term");
    // Drops the term but not the parameters: the 12 set earlier still fills the marker below.
    text.SetText("Level {[LEVEL_NUMBER]}");  // the designer text
    text.SetTerm("no_such_term");
    EXPECT_EQ(text.GetText(), "Level 12");  // kept, parameters still filled
    text.SetTerm("level");
    EXPECT_EQ(text.GetText(), "Nível 12");
}

}  // namespace
}  // namespace engine
