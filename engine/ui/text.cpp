// text.cpp -- UI texts.
#include "engine/ui/text.h"

#include "engine/render/rich_text.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// Resolves what a text says and draws it with an optional shadow or outline. DrawGraphic asks
// GetText on each draw, so a new language or parameter shows without further calls. It then turns
// the element's rect and font size into pixels, lets DrawShadow draw its copies first and puts the
// text itself on top.
void Text::SetParameter(const std::string& name, std::string value) {
    for (auto& [key, v] : _parameters) {
        if (key == name) {
            v = std::move(value);
            return;
        }
    }
    _parameters.emplace_back(name, std::move(value));
}

std::string Text::GetText() const {
    if (_term.empty())
        return _text;
    const TextLocalizer* localizer = UiSystem::Of(GetScene()).Localizer();
    // With no localiser the designer text is shown, or the term's own name when there is none, so
    // a bound text does not vanish.
    if (localizer == nullptr)
        return _text.empty() ? _term : _text;
    return localizer->TranslateOr(_term, _parameters, _text.empty() ? _term : _text);
}

TextStyle Text::StyleForPixels(float pixelScale) const {
    TextStyle s;
    s.font = font;
    s.bold = bold;
    // Rounded to whole pixels and kept at 1 or more: size 48 at scale 0.5 gives 24, and a tiny
    // scale cannot reach 0.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    s.color = color;
    // TextAnchor lists three columns per row, so its order must not change. MiddleRight is 5: 5 %
    // 3 = 2 is the right column and 5 / 3 = 1 the middle row.
    int a = static_cast<int>(alignment);
    s.horizontal = static_cast<HorizontalAlign>(a % 3);
    s.vertical = static_cast<VerticalAlign>(a / 3);
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    return s;
}

void Text::DrawGraphic(const UiDrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.0f)
        return;
    std::string shown = GetText();
    if (shown.empty())
        return;
    RectTransform& rt = Rect();
    Affine2D m = rt.LocalToScreen();
    Vector2 scale = m.Scale();
    engine::Rect local = rt.LocalRect();
    Vector2 center = ctx.ToPixels(m.Apply(local.Center()));
    Vector2 size{local.width * scale.x, local.height * scale.y};
    // Glyphs follow the vertical scale only; an uneven horizontal scale changes the box width and
    // with it the wrapping.
    TextStyle style = StyleForPixels(scale.y);
    // The box is upright around the element's centre, and the rotation is handed to the renderer
    // separately.
    engine::Rect box{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    if (const Shadow* shadow = GetComponent<Shadow>(); shadow != nullptr && shadow->IsEnabled())
        DrawShadow(ctx, *shadow, shown, style, box, m, local.Center());
    style.color = c;
    ctx.renderer.DrawText(shown, style, box, m.RotationDegrees());
}

void Text::DrawShadow(const UiDrawContext& ctx, const Shadow& shadow, const std::string& shown,
                      TextStyle style, const engine::Rect& box, const Affine2D& m,
                      Vector2 localCenter) const {
    Color c = shadow.effectColor;
    // The copy fades along with the text: a shadow alpha of 0.5 under a text alpha of 0.4 draws at
    // 0.2.
    c.a *= DrawColor(ctx.alpha).a;
    if (c.a <= 0.0f)
        return;
    // One colour for the whole copy: the tags' colours would show through.
    std::string plain;
    if (style.richText) {
        for (const TextRun& run : ParseRichText(shown, c))
            plain += run.text;
        style.richText = false;
    } else {
        plain = shown;
    }
    style.color = c;
    Vector2 d = shadow.effectDistance;
    // The first entry is the plain offset, so a Shadow uses that one alone and an Outline goes on
    // through the other three diagonals.
    const Vector2 outline[] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    const bool isOutline = dynamic_cast<const Outline*>(&shadow) != nullptr;
    Vector2 origin = ctx.ToPixels(m.Apply(localCenter));
    for (int i = 0; i < (isOutline ? 4 : 1); ++i) {
        // Mapping the shifted centre and subtracting the unshifted one leaves just the
        // displacement, which turns and scales with the element.
        Vector2 moved = ctx.ToPixels(m.Apply(localCenter + outline[i])) - origin;
        engine::Rect at{box.x + moved.x, box.y + moved.y, box.width, box.height};
        ctx.renderer.DrawText(plain, style, at, m.RotationDegrees());
    }
}

}  // namespace engine::ui
