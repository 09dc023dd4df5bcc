// ui_tweens.h -- tween shortcuts for UI elements and sprites: anchored moves, colour
// and alpha fades of images, texts, canvas groups and sprite renderers, fill amounts.
//
//   engine::tween::Fade(popupText, 0.0f, 0.2f).SetDelay(0.2f).SetEase(engine::Ease::OutQuad);
//   engine::tween::AnchorPosY(marker, 140.0f, 1.0f).SetLoops(engine::kInfiniteLoops,
//                                                             engine::LoopType::Yoyo);
//
// The element is the tween's target: Kill/Complete by it, and its removal ends the
// tween quietly.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace engine::tween {

Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration);
Tween AnchorPosX(ui::RectTransform& rect, float end, float duration);
Tween AnchorPosY(ui::RectTransform& rect, float end, float duration);
Tween SizeDelta(ui::RectTransform& rect, Vector2 end, float duration);

// Images and texts are graphics.
Tween Fade(ui::Graphic& graphic, float endAlpha, float duration);
Tween ColorTo(ui::Graphic& graphic, Color end, float duration);
Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration);
Tween FillAmount(ui::Image& image, float end, float duration);

Tween Fade(SpriteRenderer& sprite, float endAlpha, float duration);
Tween ColorTo(SpriteRenderer& sprite, Color end, float duration);

}  // namespace engine::tween
