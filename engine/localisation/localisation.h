// localisation.h -- terms to texts in the current language, from one flat JSON file per
// language ("assets/localisation/en.json", "pt-BR.json": {"term": "text", ...}).
//
//   auto& loc = engine::Localisation::Shared();
//   loc.LoadFolder("assets/localisation");
//   loc.SetLanguage(loc.ChooseStartLanguage(settings.GetString(engine::kLanguageSettingKey)));
//   label = loc.Translate("LocalNotification/0_title", label);  // missing: keeps label
//   loc.FormatTerm("Engine/proof_format", 3, 10);                // "{0} of {1}" -> "3 of 10"
//
// Terms may sit in categories: the part before the last '/'. Named parameters are written
// "{[NAME]}" in a text and filled by LocalisedText (see localised_text.h).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/format.h"

namespace engine {

class Settings;

// The stored setting that overrides the operating system's language.
constexpr const char* kLanguageSettingKey = "language";
constexpr const char* kFallbackLanguage = "en";

// Keeps a language-change listener registered while it lives; safe to outlive the
// Localisation it came from.
class LanguageSubscription {
public:
    LanguageSubscription() = default;
    LanguageSubscription(LanguageSubscription&&) noexcept = default;
    LanguageSubscription& operator=(LanguageSubscription&& other) noexcept;
    ~LanguageSubscription() { Reset(); }
    void Reset();

private:
    friend class Localisation;
    struct Listeners;
    LanguageSubscription(std::weak_ptr<Listeners> listeners, int id)
        : _listeners(std::move(listeners)), _id(id) {}
    std::weak_ptr<Listeners> _listeners;
    int _id = 0;
};

class Localisation {
public:
    Localisation();
    ~Localisation();
    Localisation(const Localisation&) = delete;
    Localisation& operator=(const Localisation&) = delete;

    // The game's one localisation.
    static Localisation& Shared();

    // Loads every "<language>.json" in `folder`; a file that is not a flat object of
    // strings is reported and skipped. Returns how many languages loaded.
    int LoadFolder(const std::filesystem::path& folder);
    // Adds (or replaces) one language from JSON text; false and an error when malformed.
    bool LoadLanguage(std::string_view language, std::string_view json);
    std::vector<std::string> Languages() const;
    bool HasLanguage(std::string_view language) const;

    // Switches language and refreshes every binding; an unknown language is refused.
    bool SetLanguage(std::string_view language);
    const std::string& CurrentLanguage() const { return _current; }

    // The current language's text for `term`, nothing when it has none.
    std::optional<std::string> Find(std::string_view term) const;
    // The text, or `fallback` (the caller's own text) when the term has none.
    std::string Translate(std::string_view term, std::string_view fallback = {}) const;
    // Translate(term) with "{0}" placeholders filled; the term itself when missing.
    template <class... Args>
    std::string FormatTerm(std::string_view term, const Args&... args) const {
        return Format(Translate(term, term), args...);
    }

    // Terms directly or deeper in `category` ("LocalNotification" lists
    // "LocalNotification/0_title", ...), sorted, across all languages.
    std::vector<std::string> TermsInCategory(std::string_view category) const;
    std::vector<std::string> Categories() const;

    // The operating system's language as "pt-BR" (from LC_ALL, LC_MESSAGES or LANG),
    // empty when unset or "C"/"POSIX".
    static std::string SystemLocale();
    // The loaded language that best fits `wanted` ("pt-BR", "pt_BR.UTF-8", "pt"):
    // exact, then same language, then "en", then the first loaded.
    std::string ChooseLanguage(std::string_view wanted) const;
    // The override when set and loaded, else the system locale's best fit.
    std::string ChooseStartLanguage(std::string_view overrideLanguage) const;
    std::string ChooseStartLanguage(const Settings& settings) const;

    [[nodiscard]] LanguageSubscription OnLanguageChanged(std::function<void()> listener);

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> _languages;
    std::string _current;
    std::shared_ptr<LanguageSubscription::Listeners> _listeners;
};

// Fills "{[NAME]}" parameters of `text`; unknown names stay as written.
std::string ApplyParameters(std::string_view text,
                            const std::map<std::string, std::string, std::less<>>& parameters);

}  // namespace engine
