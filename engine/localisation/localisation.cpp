// localisation.cpp -- loading language files, lookups, categories and language choice.
#include "engine/localisation/localisation.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/log.h"
#include "engine/json/json_reader.h"
#include "engine/localisation/localised_text.h"
#include "engine/settings/settings.h"

namespace engine {

// Keeps one table of terms per language, looks up texts in the current one and tells listeners
// when the language changes. Tables are loaded first, then a start language is chosen and set;
// setting it walks the listener list. That list is shared: the localisation owns it, while
// subscriptions refer to it weakly and remove their entry by id. A localised text subscribes
// itself and, on a change of language, term or parameter, looks its term up again, fills in the
// parameters and passes the result to its callback.
struct LanguageSubscription::Listeners {
    std::vector<std::pair<int, std::function<void()>>> entries;
    // Starts at 1 because 0 marks a subscription that holds nothing.
    int nextId = 1;
};

LanguageSubscription& LanguageSubscription::operator=(LanguageSubscription&& other) noexcept {
    if (this != &other) {
        // Drops this subscription's own listener before taking over the other's; otherwise the old
        // entry would stay in the list with nobody left to remove it. The source ends with id 0
        // and no list, so a later Reset on it removes nothing.
        Reset();
        _listeners = std::move(other._listeners);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

void LanguageSubscription::Reset() {
    // The lock fails once the Localisation and its list are gone, so a subscription may outlive
    // it. A second Reset finds no list either.
    if (auto listeners = _listeners.lock()) {
        std::erase_if(listeners->entries, [this](const auto& e) { return e.first == _id; });
    }
    _listeners.reset();
    _id = 0;
}

Localisation::Localisation() : _listeners(std::make_shared<LanguageSubscription::Listeners>()) {}
Localisation::~Localisation() = default;

Localisation& Localisation::Shared() {
    static Localisation shared;
    return shared;
}

bool Localisation::LoadLanguage(std::string_view language, std::string_view json) {
    // Filled apart from the live tables, so a text that fails half-way leaves an earlier load of
    // the same language untouched.
    std::map<std::string, std::string, std::less<>> terms;
    try {
        std::string parserMessage;
        auto parsed =
            engine::json::JsonDocument::TryParse(json, std::string(language), &parserMessage);
        if (!parsed)
            throw std::runtime_error(parserMessage);
        const engine::json::JsonNode doc = parsed->Root();
        if (!doc.IsObject())
            throw std::runtime_error("not a JSON object");
        for (const auto& [term, text] : doc.Members()) {
            // The table is flat: categories come from slashes inside the term, so a nested object
            // is refused, and with it the whole language.
            if (!text.IsString())
                throw std::runtime_error("the text of \"" + term + "\" is not a string");
            terms[term] = text.AsString();
        }
    } catch (const std::exception& e) {
        Log::Error("Localisation: language \"" + std::string(language) +
                   "\" not loaded: " + e.what());
        return false;
    }
    // Replaces the language's table instead of merging into it. Listeners are not told, even when
    // this is the current language.
    _languages[std::string(language)] = std::move(terms);
    return true;
}

int Localisation::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("Localisation: no folder " + folder.string());
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the same load and log order on each run.
    std::sort(files.begin(), files.end());
    int loaded = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The file name is the language, so pt-BR.json loads "pt-BR". An empty or unreadable file
        // gives empty text, which fails to parse and is not counted.
        if (LoadLanguage(file.stem().string(), text.str()))
            ++loaded;
    }
    return loaded;
}

std::vector<std::string> Localisation::Languages() const {
    std::vector<std::string> out;
    for (const auto& [language, terms] : _languages)
        out.push_back(language);
    return out;
}

bool Localisation::HasLanguage(std::string_view language) const {
    return _languages.find(language) != _languages.end();
}

bool Localisation::SetLanguage(std::string_view language) {
    if (!HasLanguage(language)) {
        Log::Error("Localisation: no language \"" + std::string(language) + "\"; keeping \"" +
                   _current + "\"");
        return false;
    }
    // Set before the listeners run, since they translate again and must see the new language.
    // Choosing the current language again still notifies.
    _current = std::string(language);
    // Listeners may drop their own subscription while notified: walk a copy.
    auto entries = _listeners->entries;
    for (const auto& [id, listener] : entries) {
        // Calling an empty std::function would throw.
        if (listener)
            listener();
    }
    return true;
}

// Searches the current language alone; a term that exists just in another language is not found.
std::optional<std::string> Localisation::Find(std::string_view term) const {
    auto language = _languages.find(_current);
    if (language == _languages.end())
        return std::nullopt;
    auto it = language->second.find(term);
    if (it == language->second.end())
        return std::nullopt;
    return it->second;
}

std::string Localisation::Translate(std::string_view term, std::string_view fallback) const {
    std::optional<std::string> text = Find(term);
    // The fallback stands in for a missing term. A term whose text is empty counts as found and
    // gives an empty string.
    return text ? *text : std::string(fallback);
}

std::vector<std::string> Localisation::TermsInCategory(std::string_view category) const {
    std::set<std::string> terms;
    // The slash keeps "menu" from matching "menus/play".
    std::string prefix = std::string(category) + "/";
    for (const auto& [language, table] : _languages) {
        // Terms sharing a prefix are neighbours in the sorted table, so the walk starts at the
        // first candidate and stops at the first mismatch. The set merges terms found in several
        // languages.
        for (auto it = table.lower_bound(prefix);
             it != table.end() && it->first.starts_with(prefix); ++it) {
            terms.insert(it->first);
        }
    }
    return {terms.begin(), terms.end()};
}

std::vector<std::string> Localisation::Categories() const {
    std::set<std::string> categories;
    for (const auto& [language, table] : _languages) {
        for (const auto& [term, text] : table) {
            // Cuts at the last slash: "menu/options/sound" yields "menu/options" and not also
            // "menu", though TermsInCategory("menu") does include that term. A term without a
            // slash adds no category.
            std::size_t slash = term.rfind('/');
            if (slash != std::string::npos)
                categories.insert(term.substr(0, slash));
        }
    }
    return {categories.begin(), categories.end()};
}

std::string Localisation::SystemLocale() {
    // Listed by POSIX precedence; an empty variable counts as unset and the next is tried.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string locale(value);
        // Drops encoding and modifier: "pt_BR.UTF-8" becomes "pt_BR" here and "pt-BR" below.
        locale = locale.substr(0, locale.find_first_of(".@"));
        // The neutral locale names no language, so the search ends with an empty answer instead of
        // trying the next variable. "C.UTF-8" has already been cut to "C".
        if (locale == "C" || locale == "POSIX")
            return {};
        std::replace(locale.begin(), locale.end(), '_', '-');
        return locale;
    }
    return {};
}

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which bytes of non-ASCII text
    // can be where char is signed.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Returns the name as it was loaded, not as it was asked for, so that SetLanguage can find it.
// With "pt-PT" and "en" loaded, "pt_BR.UTF-8" becomes "pt-br" with base "pt"; the first pass finds
// no equal, the second matches "pt-PT" by its base.
std::string Localisation::ChooseLanguage(std::string_view wanted) const {
    std::string w(wanted);
    w = w.substr(0, w.find_first_of(".@"));
    std::replace(w.begin(), w.end(), '_', '-');
    std::string lw = Lower(w);
    std::string base = lw.substr(0, lw.find('-'));
    if (!lw.empty()) {
        for (const auto& [language, terms] : _languages) {
            if (Lower(language) == lw)
                return language;
        }
        // A separate pass, so that a language sharing just the base cannot win over an exact match
        // further on.
        for (const auto& [language, terms] : _languages) {
            std::string l = Lower(language);
            if (l.substr(0, l.find('-')) == base)
                return language;
        }
    }
    if (HasLanguage(kFallbackLanguage))
        return kFallbackLanguage;
    // Empty only when no language is loaded.
    return _languages.empty() ? std::string() : _languages.begin()->first;
}

std::string Localisation::ChooseStartLanguage(std::string_view overrideLanguage) const {
    if (!overrideLanguage.empty()) {
        // The override must name a loaded language as HasLanguage finds it; it gets none of
        // ChooseLanguage's case or region matching.
        if (HasLanguage(overrideLanguage))
            return std::string(overrideLanguage);
        Log::Warning("Localisation: the language setting \"" + std::string(overrideLanguage) +
                     "\" is not available; using the system's");
    }
    return ChooseLanguage(SystemLocale());
}

std::string Localisation::ChooseStartLanguage(const Settings& settings) const {
    return ChooseStartLanguage(settings.GetString(kLanguageSettingKey));
}

LanguageSubscription Localisation::OnLanguageChanged(std::function<void()> listener) {
    // Ids are not reused, so removal by id cannot hit a later listener. The listener is not called
    // on subscribing.
    int id = _listeners->nextId++;
    _listeners->entries.emplace_back(id, std::move(listener));
    return LanguageSubscription(_listeners, id);
}

// Replaces {[name]} marks. In "Coins: {[N]}!" with N = 5, open is 7 and close is 10, so the name
// is the 1 character at 9; "Coins: " and "5" are added, i becomes 12 and the tail "!" follows.
std::string ApplyParameters(std::string_view text,
                            const std::map<std::string, std::string, std::less<>>& parameters) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t open = text.find("{[", i);
        if (open == std::string_view::npos)
            break;
        std::size_t close = text.find("]}", open + 2);
        // A mark without its end is left for the tail copy below, which keeps it as written.
        if (close == std::string_view::npos)
            break;
        out += text.substr(i, open - i);
        std::string_view name = text.substr(open + 2, close - open - 2);
        auto it = parameters.find(name);
        if (it != parameters.end()) {
            // Scanning goes on in the source text, so marks inside an inserted value are not
            // expanded.
            out += it->second;
        } else {
            // An unknown name keeps its mark, which leaves the gap visible in the shown text.
            out += text.substr(open, close + 2 - open);
        }
        i = close + 2;
    }
    out += text.substr(i);
    return out;
}

// [SECTION] LocalisedText

LocalisedText::LocalisedText(Localisation& localisation, std::string term, Apply apply,
                             std::string fallback)
    : _localisation(localisation),
      _term(std::move(term)),
      _fallback(std::move(fallback)),
      _apply(std::move(apply)) {
    // The listener holds this, so the object must stay at its address while subscribed.
    _subscription = _localisation.OnLanguageChanged([this] { Refresh(); });
    // Subscribing calls nothing, so the first text is made here; the callback already runs inside
    // the constructor.
    Refresh();
}

void LocalisedText::SetTerm(std::string term) {
    _term = std::move(term);
    Refresh();
}

void LocalisedText::SetParameter(std::string_view name, std::string_view value) {
    _parameters[std::string(name)] = std::string(value);
    // Applies at once: setting two parameters in turn calls the callback twice, the first time
    // with the second mark still unfilled.
    Refresh();
}

void LocalisedText::Refresh() {
    // Parameters are filled in after translation, so marks in the fallback text are replaced too.
    _text = ApplyParameters(_localisation.Translate(_term, _fallback), _parameters);
    if (_apply)
        _apply(_text);
}

}  // namespace engine
