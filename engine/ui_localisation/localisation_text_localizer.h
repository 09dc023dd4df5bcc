// localisation_text_localizer.h -- lets UI texts bound to a term show its translation
// from a Localisation, with their named parameters filled.
//
//   engine::LocalisationTextLocalizer localizer(engine::Localisation::Shared());
//   engine::ui::UiSystem::Of(scene).SetLocalizer(&localizer);  // it must outlive the scene
//   text.SetTerm("level_label"); text.SetParameter("LEVEL_NUMBER", "12");
#pragma once

#include "engine/localisation/localisation.h"
#include "engine/ui/text.h"

namespace engine {

class LocalisationTextLocalizer final : public ui::TextLocalizer {
public:
    explicit LocalisationTextLocalizer(const Localisation& localisation)
        : _localisation(localisation) {}

    // The translation with "{[NAME]}" parameters filled; the term itself when it has none.
    std::string Translate(
        const std::string& term,
        const std::vector<std::pair<std::string, std::string>>& parameters) const override;
    // The translation, or `fallback` (the designer text) when the term has none.
    std::string TranslateOr(const std::string& term,
                            const std::vector<std::pair<std::string, std::string>>& parameters,
                            const std::string& fallback) const override;

private:
    const Localisation& _localisation;
};

}  // namespace engine
