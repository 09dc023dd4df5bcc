// ui_tweens.cpp -- each shortcut is a generic tween tied to its element's handle.
#include "engine/ui_tween/ui_tweens.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::tween {
namespace {

// Builds each shortcut from a getter, a setter, an end value and a duration, and hands them to the
// generic To or ToAlpha. The tween runs in the scene of the element's own object, so callers pass
// no scene. The lambdas read and write the live field through a raw pointer; the handle passed
// last names that same component as the target, which is what ties the tween to the element's
// lifetime.
Scene& SceneOf(const Component& c) {
    return c.GetObject().GetScene();
}

}  // namespace

Tween AnchorPos(ui::RectTransform& rect, Vector2 end, float duration) {
    // The lambdas outlive this call, so they capture a pointer to the component by value rather
    // than a reference to anything local.
    ui::RectTransform* p = &rect;
    return To(
        SceneOf(rect), [p] { return p->anchoredPosition; },
        [p](Vector2 v) { p->anchoredPosition = v; }, end, duration, Handle<Object>(p));
}

// Touches only x, so it can run beside AnchorPosY on the same element; AnchorPos writes both axes
// and would overwrite either one.
Tween AnchorPosX(ui::RectTransform& rect, float end, float duration) {
    ui::RectTransform* p = &rect;
    return To(
        SceneOf(rect), [p] { return p->anchoredPosition.x; },
        [p](float v) { p->anchoredPosition.x = v; }, end, duration, Handle<Object>(p));
}

Tween AnchorPosY(ui::RectTransform& rect, float end, float duration) {
    ui::RectTransform* p = &rect;
    return To(
        SceneOf(rect), [p] { return p->anchoredPosition.y; },
        [p](float v) { p->anchoredPosition.y = v; }, end, duration, Handle<Object>(p));
}

Tween SizeDelta(ui::RectTransform& rect, Vector2 end, float duration) {
    ui::RectTransform* p = &rect;
    return To(
        SceneOf(rect), [p] { return p->sizeDelta; }, [p](Vector2 v) { p->sizeDelta = v; }, end,
        duration, Handle<Object>(p));
}

// The setter stores a whole colour although only the alpha is being animated, so this and a
// ColorTo running on the same graphic write the same field.
Tween Fade(ui::Graphic& graphic, float endAlpha, float duration) {
    ui::Graphic* p = &graphic;
    return ToAlpha(
        SceneOf(graphic), [p] { return p->color; }, [p](Color c) { p->color = c; }, endAlpha,
        duration, Handle<Object>(p));
}

Tween ColorTo(ui::Graphic& graphic, Color end, float duration) {
    ui::Graphic* p = &graphic;
    return To(
        SceneOf(graphic), [p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration,
        Handle<Object>(p));
}

// A group's alpha is a plain float field, so the generic To serves here where the colour fades
// need ToAlpha.
Tween Fade(ui::CanvasGroup& group, float endAlpha, float duration) {
    ui::CanvasGroup* p = &group;
    return To(
        SceneOf(group), [p] { return p->alpha; }, [p](float a) { p->alpha = a; }, endAlpha,
        duration, Handle<Object>(p));
}

Tween FillAmount(ui::Image& image, float end, float duration) {
    ui::Image* p = &image;
    return To(
        SceneOf(image), [p] { return p->fillAmount; }, [p](float v) { p->fillAmount = v; }, end,
        duration, Handle<Object>(p));
}

Tween Fade(SpriteRenderer& sprite, float endAlpha, float duration) {
    SpriteRenderer* p = &sprite;
    return ToAlpha(
        SceneOf(sprite), [p] { return p->color; }, [p](Color c) { p->color = c; }, endAlpha,
        duration, Handle<Object>(p));
}

// The end colour replaces every channel, alpha included; pass the current alpha in it to keep the
// sprite's opacity.
Tween ColorTo(SpriteRenderer& sprite, Color end, float duration) {
    SpriteRenderer* p = &sprite;
    return To(
        SceneOf(sprite), [p] { return p->color; }, [p](Color c) { p->color = c; }, end, duration,
        Handle<Object>(p));
}

}  // namespace engine::tween
