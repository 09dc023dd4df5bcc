// localisation_text_localizer.cpp -- the UI's term lookups answered by a Localisation.
#include "engine/ui_localisation/localisation_text_localizer.h"

namespace engine {

// Answers UI term lookups from the Localisation it refers to, then fills the named parameters; the
// two methods differ only in the text used when the term has no translation.
std::string LocalisationTextLocalizer::Translate(
    const std::string& term,
    const std::vector<std::pair<std::string, std::string>>& parameters) const {
    std::map<std::string, std::string, std::less<>> named(parameters.begin(), parameters.end());
    return ApplyParameters(_localisation.Translate(term, term), named);
}

std::string LocalisationTextLocalizer::TranslateOr(
    const std::string& term, const std::vector<std::pair<std::string, std::string>>& parameters,
    const std::string& fallback) const {
    std::map<std::string, std::string, std::less<>> named(parameters.begin(), parameters.end());
    // The fallback passes through ApplyParameters too, so placeholders in the designer text get
    // filled as well.
    return ApplyParameters(_localisation.Translate(term, fallback), named);
}

}  // namespace engine
