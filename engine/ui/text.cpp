// text.cpp -- UI texts.
#include "engine/ui/text.h"

#include "engine/ui/ui_system.h"

namespace engine::ui {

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
    return localizer != nullptr ? localizer->Translate(_term, _parameters) : _term;
}

TextStyle Text::StyleForPixels(float pixelScale) const {
    TextStyle s;
    s.font = font;
    s.bold = bold;
    s.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelScale)));
    s.color = color;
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
    TextStyle style = StyleForPixels(scale.y);
    style.color = c;
    ctx.renderer.DrawText(shown, style,
                          {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y},
                          m.RotationDegrees());
}

}  // namespace engine::ui
