// text.h -- a UI text: font, size in canvas units, colour, alignment, wrapping and
// colour tags. A text bound to a localisation term shows the term's translation with
// its named parameters filled in, and follows language changes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/render/text_style.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Shadow;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Turns terms into texts; the game's localisation provides one (UiSystem::SetLocalizer).
class TextLocalizer {
public:
    virtual ~TextLocalizer() = default;
    // The translation of `term` with each named parameter's value put in.
    virtual std::string Translate(
        const std::string& term,
        const std::vector<std::pair<std::string, std::string>>& parameters) const = 0;
    // The same, keeping `fallback` (the text's designer text) when the term has no
    // translation. Localisers that can tell a missing term override it.
    virtual std::string TranslateOr(
        const std::string& term, const std::vector<std::pair<std::string, std::string>>& parameters,
        const std::string& fallback) const {
        (void)fallback;
        return Translate(term, parameters);
    }
};

class Text final : public Graphic {
public:
    std::string font = kDefaultFontFamily;
    bool bold = false;
    float fontSize = 48.0f;  // canvas units (reference pixels)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;

    Text() { raycastTarget = false; }

    void SetText(std::string text) {
        _text = std::move(text);
        _term.clear();
    }
    // The text shown now (the translation when bound to a term).
    std::string GetText() const;

    // Binds to a localisation term; parameters stay until cleared. The text set before
    // stays as the designer text shown when the term has no translation.
    void SetTerm(std::string term) { _term = std::move(term); }
    const std::string& Term() const { return _term; }
    void SetParameter(const std::string& name, std::string value);
    void ClearParameters() { _parameters.clear(); }

    TextStyle StyleForPixels(float pixelScale) const;
    void DrawGraphic(const UiDrawContext& context) override;

private:
    void DrawShadow(const UiDrawContext& ctx, const Shadow& shadow, const std::string& shown,
                    TextStyle style, const engine::Rect& box, const Affine2D& m,
                    Vector2 localCenter) const;
    std::string _text;
    std::string _term;
    std::vector<std::pair<std::string, std::string>> _parameters;
};

}  // namespace engine::ui
