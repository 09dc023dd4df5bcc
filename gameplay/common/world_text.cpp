// world_text.cpp -- drawing through the renderer's cached text textures.
#include "gameplay/common/world_text.h"

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace Ombrel::Gameplay {

void WorldText::Draw(const engine::DrawContext& context) {
    if (text.empty() || alpha <= 0.0f)
        return;
    const engine::Transform& t = GetTransform();
    const engine::Vector3 scale = t.LossyScale();
    const float pixels = height * std::fabs(scale.y) * context.pixelsPerUnit;
    if (pixels < 3.0f)
        return;
    engine::TextStyle style;
    style.bold = bold;
    // Quantised so punches do not rebuild a texture every frame for every size.
    style.pixelSize = static_cast<int>(std::lround(pixels / 2.0f) * 2);
    style.horizontal = engine::HorizontalAlign::Center;
    style.vertical = engine::VerticalAlign::Middle;
    style.wrap = false;
    style.richText = false;
    const engine::Vector2 centre = context.ToPixels(t.Position());
    const float w = pixels * static_cast<float>(text.size() + 2);
    const engine::Rect box{centre.x - w * 0.5f, centre.y - pixels, w, pixels * 2.0f};
    if (outline > 0.0f) {
        const float o = outline * std::fabs(scale.y) * context.pixelsPerUnit;
        style.color = outlineColor;
        style.color.a *= alpha * MaterialColor().a;
        // Four diagonal copies read as a rim at these sizes and keep a full board cheap.
        static constexpr float kDirs[4][2] = {{0.8f, 0.8f}, {-0.8f, 0.8f}, {0.8f, -0.8f}, {-0.8f, -0.8f}};
        for (const auto& d : kDirs) {
            engine::Rect b = box;
            b.x += d[0] * o;
            b.y += d[1] * o;
            context.renderer.DrawText(text, style, b);
        }
    }
    style.color = color * MaterialColor();
    style.color.a *= alpha;
    context.renderer.DrawText(text, style, box);
}

}  // namespace Ombrel::Gameplay
