// Localisation: the shipped files, missing terms, categories, format terms, named
// parameters with a binding, and language choice.
#include "engine/localisation/localisation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/localisation/localised_text.h"

namespace engine {
namespace {

// Not from __FILE__: the compiler cache (base_dir) turns that into a path relative to the
// build folder.
std::filesystem::path AssetsFolder() {
    return std::filesystem::path(BB_ASSETS_DIR) / "localisation";
}

TEST(Localisation, ShippedLanguagesLoad) {
    Localisation loc;
    // The return value counts the languages loaded, here en and pt-BR.
    EXPECT_EQ(loc.LoadFolder(AssetsFolder()), 2);
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"en", "pt-BR"}));
    ASSERT_TRUE(loc.SetLanguage("pt-BR"));
    EXPECT_EQ(loc.Translate("Engine/proof_greeting"), "Olá");
    EXPECT_EQ(loc.FormatTerm("Engine/proof_format", 3, 10), "3 de 10");
    ASSERT_TRUE(loc.SetLanguage("en"));
    EXPECT_EQ(loc.FormatTerm("Engine/proof_format", 3, 10), "3 of 10");
}

TEST(Localisation, MissingTermKeepsTheCallersText) {
    Localisation loc;
    ASSERT_TRUE(loc.LoadLanguage("en", R"({"a": "A"})"));
    loc.SetLanguage("en");
    EXPECT_EQ(loc.Translate("missing", "Designer text"), "Designer text");
    EXPECT_FALSE(loc.Find("missing").has_value());
    EXPECT_EQ(loc.Translate("a", "x"), "A");
    // Starts after the missing lookups above, so the count below covers only the three refusals
    // that follow.
    LogCapture capture;
    EXPECT_FALSE(loc.SetLanguage("fr"));
    EXPECT_EQ(loc.CurrentLanguage(), "en");
    EXPECT_FALSE(loc.LoadLanguage("bad", R"({"a": 1})"));
    EXPECT_FALSE(loc.LoadLanguage("bad", "[oops"));
    // One error each for an unknown language, a term whose value is not text, and broken JSON. The
    // current language survives the failed switch.
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    EXPECT_FALSE(loc.HasLanguage("bad"));
}

TEST(Localisation, CategoryListing) {
    Localisation loc;
    loc.LoadLanguage("en", R"({"LocalNotification/0_title": "a", "LocalNotification/0_body": "b",
                             "LocalNotification/Old/x": "c", "LocalNotificationX/y": "d", "top": "e"})");
    loc.LoadLanguage("pt-BR", R"({"LocalNotification/1_title": "f"})");
    // Terms are gathered from all loaded languages and sorted, subfolders included.
    // LocalNotificationX/y stays out: a shared prefix is not enough, the category name must end at
    // a slash.
    EXPECT_EQ(loc.TermsInCategory("LocalNotification"),
              (std::vector<std::string>{"LocalNotification/0_body", "LocalNotification/0_title",
                                        "LocalNotification/1_title", "LocalNotification/Old/x"}));
    EXPECT_TRUE(loc.TermsInCategory("Nothing").empty());
    // A category is what stands before the last slash, so LocalNotification/Old/x gives
    // LocalNotification/Old and "top" gives none.
    EXPECT_EQ(loc.Categories(),
              (std::vector<std::string>{"LocalNotification", "LocalNotification/Old",
                                        "LocalNotificationX"}));
}

TEST(Localisation, NamedParametersRefreshThroughTheBinding) {
    Localisation loc;
    loc.LoadFolder(AssetsFolder());
    loc.SetLanguage("en");
    std::string shown;
    int pushes = 0;
    {
        LocalisedText text(loc, "Engine/proof_named", [&](const std::string& s) {
            shown = s;
            ++pushes;
        });
        // The binding pushes its text once on construction, with placeholders standing until their
        // parameters are set.
        EXPECT_EQ(shown, "Level {[LEVEL_NUMBER]}: {[GOLD]} gold");
        text.SetParameter("LEVEL_NUMBER", 12);
        text.SetParameter("GOLD", "1,500");
        EXPECT_EQ(shown, "Level 12: 1,500 gold");
        // A language switch translates the term again and applies the stored parameters to it,
        // without another SetParameter.
        loc.SetLanguage("pt-BR");
        EXPECT_EQ(shown, "Nível 12: 1,500 de ouro");
        EXPECT_EQ(text.Text(), shown);
    }
    int before = pushes;
    loc.SetLanguage("en");  // the binding is gone: nothing is pushed
    EXPECT_EQ(pushes, before);
    // With no such term, the fallback text is used and goes through the same parameter
    // replacement.
    LocalisedText missing(
        loc, "nope", [&](const std::string& s) { shown = s; }, "Designer {[GOLD]}");
    missing.SetParameter("GOLD", 5);
    EXPECT_EQ(shown, "Designer 5");
}

TEST(Localisation, LanguageChoice) {
    Localisation loc;
    loc.LoadLanguage("en", "{}");
    loc.LoadLanguage("pt-BR", "{}");
    struct Case {
        const char* wanted;
        const char* chosen;
    };
    // An encoding suffix is cut and the underscore read as a dash, so pt_BR.UTF-8 matches exactly.
    // pt-PT has no exact match and settles for another variant of pt. de-DE shares nothing with
    // the loaded languages and ends at en, as does an empty wish.
    const Case cases[] = {{"pt-BR", "pt-BR"}, {"pt_BR.UTF-8", "pt-BR"}, {"pt", "pt-BR"},
                          {"pt-PT", "pt-BR"}, {"en-US", "en"},          {"de-DE", "en"},
                          {"", "en"}};
    for (const Case& c : cases)
        EXPECT_EQ(loc.ChooseLanguage(c.wanted), c.chosen) << c.wanted;

    ::setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(Localisation::SystemLocale(), "pt-BR");
    EXPECT_EQ(loc.ChooseStartLanguage(""), "pt-BR");
    EXPECT_EQ(loc.ChooseStartLanguage("en"), "en");
    // A preferred language that is not loaded gives way to the system locale, still pt-BR here.
    EXPECT_EQ(loc.ChooseStartLanguage("xx"), "pt-BR");
    ::setenv("LC_ALL", "C", 1);
    // "C" names no language, so it is reported as empty.
    EXPECT_EQ(Localisation::SystemLocale(), "");
    ::unsetenv("LC_ALL");
}

TEST(Localisation, ApplyParametersLeavesUnknownNames) {
    // B has no value, so its placeholder stays as written, and the unclosed mark at the end is
    // copied through.
    EXPECT_EQ(ApplyParameters("{[A]} and {[B]} {[", {{"A", "1"}}), "1 and {[B]} {[");
}

}  // namespace
}  // namespace engine
