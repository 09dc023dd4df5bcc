// world_bar.cpp -- two rectangles.
#include "gameplay/common/world_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/scene/transform.h"

namespace Ombrel::Gameplay {

// Draws a bar centred on its transform as two pixel rectangles, the trough first and the fill over
// it.
void WorldBar::Draw(const engine::DrawContext& context) {
    if (alpha <= 0.0f)
        return;
    const engine::Transform& t = GetTransform();
    const engine::Vector3 scale = t.LossyScale();
    const engine::Vector2 centre = context.ToPixels(t.Position());
    const float w = size.x * std::fabs(scale.x) * context.pixelsPerUnit;
    const float h = size.y * std::fabs(scale.y) * context.pixelsPerUnit;
    engine::Color back = backColor;
    back.a *= alpha;
    context.renderer.FillRect({centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, back);
    // The rim is a fifth of the height, capped at 2 pixels: a height of 5 gives 1, a height of 20
    // gives 2.
    const float inset = std::min(2.0f, h * 0.2f);
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f) * (w - inset * 2.0f);
    // Also catches a bar too narrow to hold both rims, where the width is negative.
    if (fill <= 0.0f)
        return;
    engine::Color front = fillColor;
    if (colourByFill) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        // Two blends meet at lowColor when f is 0.5; 0.75 is halfway from lowColor to fillColor,
        // 0.25 halfway from criticalColor to lowColor.
        front = f > 0.5f ? engine::Color::Lerp(lowColor, fillColor, (f - 0.5f) * 2.0f)
                         : engine::Color::Lerp(criticalColor, lowColor, f * 2.0f);
    }
    front.a *= alpha;
    context.renderer.FillRect({centre.x - w * 0.5f + inset, centre.y - h * 0.5f + inset, fill,
                               h - inset * 2.0f},
                              front);
}

}  // namespace Ombrel::Gameplay
