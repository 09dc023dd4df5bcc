// localisation_fuzz.cpp -- a localisation table: read or refused, and its texts formatted
// with placeholders and named parameters.
#include <map>
#include <string>

#include "engine/localisation/localisation.h"
#include "tests/fuzz/fuzz_input.h"

// Loads the input as the table of a language called "xx" and, if it is accepted, translates and
// formats every term in every category. The results are discarded, since the aim is that no text
// breaks the formatting.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Localisation loc;
    if (!loc.LoadLanguage("xx", fuzz::Text(data, size)))
        return 0;
    if (!loc.SetLanguage("xx"))
        fuzz::Fail("a loaded language cannot be chosen");
    // The value for GOLD itself looks like a placeholder, so substitution meets inserted text that
    // resembles its own syntax.
    const std::map<std::string, std::string, std::less<>> parameters{
        {"LEVEL_NUMBER", "12"}, {"STREAK_COUNT", "3"}, {"GOLD", "{0}"}};
    for (const std::string& category : loc.Categories()) {
        for (const std::string& term : loc.TermsInCategory(category)) {
            std::string text = loc.Translate(term);
            (void)loc.FormatTerm(term, 1, "two", 3.5f);
            (void)engine::ApplyParameters(text, parameters);
        }
    }
    (void)loc.ChooseLanguage("pt-BR");
    return 0;
}
