// localised_text.h -- binds a localised text with named parameters to whatever shows it
// (a text field's setter): the text is pushed at once and again on every parameter or
// language change, while the binding lives.
//
//   engine::LocalisedText level(loc, "upgrade_level",
//                               [label](const std::string& s) { label->SetText(s); });
//   level.SetParameter("LEVEL_NUMBER", 12);
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/format.h"
#include "engine/localisation/localisation.h"

namespace engine {

class LocalisedText {
public:
    using Apply = std::function<void(const std::string&)>;

    // `fallback` is shown when the term has no translation (the designer's own text).
    LocalisedText(Localisation& localisation, std::string term, Apply apply,
                  std::string fallback = {});
    LocalisedText(const LocalisedText&) = delete;
    LocalisedText& operator=(const LocalisedText&) = delete;

    void SetTerm(std::string term);
    void SetParameter(std::string_view name, std::string_view value);
    void SetParameter(std::string_view name, int value) { SetParameter(name, ToText(value)); }
    void Refresh();
    const std::string& Text() const { return _text; }

private:
    Localisation& _localisation;
    std::string _term;
    std::string _fallback;
    Apply _apply;
    std::map<std::string, std::string, std::less<>> _parameters;
    std::string _text;
    LanguageSubscription _subscription;
};

}  // namespace engine
