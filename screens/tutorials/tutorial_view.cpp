// tutorial_view.cpp -- the tutorial overlay for the 1440 x 2960 reference, on the popups'
// panel art.
#include "screens/tutorials/tutorial_view.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/scene_object.h"
#include "presentation/ui_animations/leaf_animations.h"
#include "presentation/ui_animations/ui_animations.h"
#include "screens/common/view_builder.h"

namespace Ombrel::UI {

using engine::SceneObject;
using engine::Vector2;
using Util::UIAnimations::UIAnim;
using Util::UIAnimations::UIAnimations;

namespace {

constexpr Vector2 kPanelSize{1180.0f, 560.0f};
constexpr Vector2 kPointerSize{180.0f, 180.0f};
constexpr float kPointerGap = 30.0f;
constexpr float kPointerBob = 40.0f;
// Added on all four sides of the target, so the cut-out is 48 units wider and taller than it.
constexpr float kCutoutMargin = 24.0f;
constexpr float kPanelStartScale = 0.6f;

// Gives the panel its intro and outro; view.Panel must already be set, since both animations copy
// the handle.
void Animate(TutorialView& view, SceneObject& root) {
    auto& anims = root.AddComponent<UIAnimations>();
    UIAnim panel;
    panel.intro = true;
    auto grow = std::make_shared<Util::UIAnimations::ScaleAnimation>();
    grow->Target = view.Panel;
    grow->StartValue = 1.0f;
    grow->Duration = 0.3f;
    grow->Ease = engine::Ease::OutBack;
    panel.IntroAnim = grow;
    // Applied while building, so the panel already stands at 0.6 of its size when the intro
    // starts.
    if (auto* rect = view.Panel.Get())
        rect->GetTransform().SetLocalScale({kPanelStartScale, kPanelStartScale, 1.0f});
    panel.outro = true;
    auto shrink = std::make_shared<Util::UIAnimations::ScaleAnimation>();
    shrink->Target = view.Panel;
    shrink->StartValue = 0.0f;
    shrink->Duration = 0.15f;
    shrink->Ease = engine::Ease::InBack;
    panel.OutroAnim = shrink;
    anims.Animations.push_back(panel);
}

}  // namespace

void TutorialView::Focus(engine::ui::RectTransform* target) {
    _focus = target;
    // Laid out at once, so the cut-out does not wait for the next Update.
    Layout();
}

void TutorialView::Update() {
    Layout();
}

// Fits four shades around the cut-out, in coordinates centred on the area. In a 1440 x 2960 area,
// a target spanning x -200 to 200 and y -1000 to -800 gives a hole from (-224, -1024) to (224,
// -776). The top shade then fills y -776 to 1480, the bottom one -1480 to -1024, and the side ones
// the band between them.
void TutorialView::Layout() {
    engine::ui::RectTransform* first = Shades[0].Get();
    engine::ui::RectTransform* area = first ? first->ParentRect() : nullptr;
    if (!area)
        return;
    const Vector2 size = area->Size();
    engine::ui::RectTransform* target = _focus.Get();
    engine::ui::RectTransform* pointer = Pointer.Get();
    if (pointer)
        pointer->GetObject().SetActive(target != nullptr);
    // No target: one shade over everything, the others closed.
    engine::Rect hole{0.0f, 0.0f, 0.0f, 0.0f};
    if (target) {
        const engine::Rect screen = target->ScreenBounds();
        // Two opposite corners are converted and then sorted with min and abs, so the result holds
        // whichever way the axes run.
        const Vector2 a = area->ScreenToLocal({screen.x, screen.y});
        const Vector2 b = area->ScreenToLocal({screen.x + screen.width, screen.y + screen.height});
        hole = {std::min(a.x, b.x) - kCutoutMargin, std::min(a.y, b.y) - kCutoutMargin,
                std::abs(b.x - a.x) + 2 * kCutoutMargin, std::abs(b.y - a.y) + 2 * kCutoutMargin};
    }
    const float left = -size.x / 2, right = size.x / 2, bottom = -size.y / 2, top = size.y / 2;
    // Without a target both edges sit at the bottom: the top shade spans the whole area and the
    // other three shrink to zero size.
    const float holeTop = target ? hole.y + hole.height : bottom;
    const float holeBottom = target ? hole.y : bottom;
    auto place = [](engine::ui::RectTransform* r, float x0, float y0, float x1, float y1) {
        if (!r)
            return;
        r->anchoredPosition = {(x0 + x1) / 2, (y0 + y1) / 2};
        // Clamped because a hole reaching past the area's edge would give a shade a negative size.
        r->sizeDelta = {std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    };
    place(Shades[0].Get(), left, holeTop, right, top);
    place(Shades[1].Get(), left, bottom, right, holeBottom);
    place(Shades[2].Get(), left, holeBottom, target ? hole.x : left, holeTop);
    place(Shades[3].Get(), target ? hole.x + hole.width : right, holeBottom, right, holeTop);
    if (target && pointer) {
        // Above the cut-out when there is room, else below it, pointing at it.
        const bool above = holeTop + kPointerSize.y + kPointerGap < top;
        // Above needs 210 free units, the pointer's 180 and the gap of 30. With a hole top of -776
        // the pointer's centre rests at -776 + 30 + 90 = -656.
        const float y = above ? holeTop + kPointerGap + kPointerSize.y / 2
                              : holeBottom - kPointerGap - kPointerSize.y / 2;
        pointer->GetTransform().SetLocalEulerAngles({0, 0, above ? 90.0f : -90.0f});
        // Bobs toward the cut-out on real time, paused match or not.
        const float bob = kPointerBob * 0.5f * (1.0f + std::sin(GetTime().UnscaledTime() * 6.0f));
        // The bob runs from 0 to 40 and is added away from the cut-out, so the gap swings between
        // 30 and 70 and the arrow never covers the target.
        pointer->anchoredPosition = {hole.x + hole.width / 2, above ? y + bob : y - bob};
    }
}

// Fills the view's handles as it creates the objects. Layout relies on them, and finds its area
// through Shades[0], so the shades are created even when the layout is not dimmed.
void BuildTutorialView(SceneObject& root, const TutorialLayout& layout) {
    auto& view = *root.GetComponent<TutorialView>();
    ViewBuilder b(root, TutorialView::kSortingOrder);
    SceneObject& area = b.Fill("Backdrop", b.Canvas());
    const char* names[4] = {"ShadeTop", "ShadeBottom", "ShadeLeft", "ShadeRight"};
    // The order must match the indexes in Layout: top, bottom, left, right.
    for (int i = 0; i < 4; ++i) {
        SceneObject& shade = b.Node(names[i], area, {0.5f, 0.5f}, {0, 0}, {0, 0});
        b.Shade(shade, kOverlayDim, layout.dim && layout.blocking);
        shade.SetActive(layout.dim);
        view.Shades[i] = shade.GetComponent<engine::ui::RectTransform>();
    }
    SceneObject& pointer = b.Node("Pointer", area, {0.5f, 0.5f}, {0, 0}, kPointerSize);
    b.Picture(pointer, "icon_arrow_left");
    view.Pointer = pointer.GetComponent<engine::ui::RectTransform>();
    // Layout switches it on once there is a target.
    pointer.SetActive(false);

    SceneObject& panel =
        b.Node("Panel", b.Canvas(), {0.5f, 0.5f}, layout.panelPosition, kPanelSize);
    b.Picture(panel, "panel").preserveAspect = false;
    view.Panel = panel.GetComponent<engine::ui::RectTransform>();
    // With a button the text box is 320 high and raised by 70, so it spans -90 to 230 around the
    // panel's centre and ends where the button's top edge lies. Without one it is 480 high and
    // centred.
    auto& tip = b.Label(b.Node("Tip", panel, {0.5f, 0.5f}, {0, layout.nextButton ? 70.0f : 0.0f},
                               {kPanelSize.x - 120, kPanelSize.y - (layout.nextButton ? 240 : 80)}),
                        "", 60.0f, PopupKit::kInk);
    // The fallback text; ShowView replaces it afterwards if the term has a translation.
    tip.SetText(layout.designerText);
    tip.wrap = true;
    view.Tip = &tip;
    if (layout.nextButton)
        view.Next = &b.Button(b.Node("Next", panel, {0.5f, 0.0f}, {0, 110}, {440, 160}),
                              "button_green", "", "Tutorials/next");
    view.Canvas = b.Canvas().GetComponent<engine::ui::Canvas>();
    view._blocking = layout.dim && layout.blocking;
    Animate(view, root);
}

}  // namespace Ombrel::UI
