// gallery_sample.cpp -- builds the gallery scene from engine components only.
#include "engine/samples/gallery_sample.h"

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

// Builds a demonstration scene in two passes over one Scene: BuildWorld places the main camera
// with sprites, lines and discs, and BuildUi lays a canvas of widgets over them through a second
// camera. Three small components keep parts of it moving: one turns the star, one swings the
// ring's fill and one scrolls the list. They read the engine's clock, and the latter two reach
// their targets through handles set during building. UiObject and AddText do the setup the widgets
// have in common.
constexpr float kWorldHalfHeight = 14.8f;  // 100 reference pixels per world unit
const Color kRed = Color::FromBytes(236, 94, 94);
const Color kBlue = Color::FromBytes(94, 180, 236);
const Color kGreen = Color::FromBytes(133, 209, 57);
const Color kYellow = Color::FromBytes(250, 200, 60);
const Color kInk = Color::FromBytes(30, 34, 60);

// Turns its object at a steady rate (degrees per second of game time).
class Spin final : public Component {
public:
    // At 90 a full turn takes four seconds.
    float degreesPerSecond = 90.0f;
    void Update() override {
        Vector3 e = GetTransform().LocalEulerAngles();
        // Scaling by the frame's time keeps the speed the same at any frame rate: half a second
        // adds 45 degrees at the default speed, in one step or in thirty.
        e.z += degreesPerSecond * GetTime().DeltaTime();
        GetTransform().SetLocalEulerAngles(e);
    }
};

// Swings an image's fill amount between 0.25 and 1.
class FillSwing final : public Component {
public:
    // Looked up again on each update, which does nothing when the handle yields null.
    Handle<ui::Image> image;
    void Update() override {
        if (ui::Image* i = image.Get()) {
            float t = GetTime().ScaledTime();
            // The centre of 0.625 and swing of 0.375 set the two limits. At 1.5 radians per
            // second, one full swing takes about 4.2 seconds.
            i->fillAmount = 0.625f + 0.375f * std::sin(t * 1.5f);
        }
    }
};

// Scrolls the list slowly so the mask's clipping shows without a hand on it.
class AutoScroll final : public Component {
public:
    Handle<ui::ScrollRect> scroll;
    void Update() override {
        ui::ScrollRect* s = scroll.Get();
        // A drag has priority over the automatic motion. The position is worked out from the clock
        // rather than accumulated, so after a drag the list continues from where the clock puts
        // it, not from where the hand left it.
        if (s == nullptr || s->IsDragging())
            return;
        float t = GetTime().ScaledTime();
        // Maps the cosine from -1..1 to 0..1, the range of a normalized position. It starts at 0,
        // reaches 1 after about 5.2 seconds and is back at 0 after about 10.5, slowing down near
        // both ends.
        s->SetVerticalNormalizedPosition(0.5f - 0.5f * std::cos(t * 0.6f));
    }
};

// Creates a child with a RectTransform whose two anchors share one point, so `size` is its full
// size. Callers that want a child to follow its parent's size pass an empty or negative size and
// spread the anchors afterwards.
SceneObject& UiObject(Scene& scene, std::string_view name, Transform& parent, Vector2 anchor,
                      Vector2 position, Vector2 size) {
    SceneObject& o = scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

// Returns the new component so that a caller can wire it to another one, as the input field does
// with its typed text and its placeholder.
ui::Text& AddText(SceneObject& o, const std::string& text, float size, Color color,
                  ui::TextAnchor alignment, bool bold = false) {
    auto& t = o.AddComponent<ui::Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.bold = bold;
    return t;
}

// Works in world units, with a view 14.4 wide and 29.6 high centred on the origin. The rows are
// centred at y 2.0 or higher, which leaves the lower half of the view to the widgets.
void BuildWorld(Scene& scene, SampleContext& c) {
    SceneObject& camObject = scene.CreateObject("Main Camera");
    camObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = camObject.AddComponent<Camera>();
    camera.orthographicSize = kWorldHalfHeight;
    camera.backgroundColor = Color::FromBytes(20, 24, 44);
    camera.isMain = true;

    SceneObject& bg = scene.CreateObject("Background");
    auto& bgr = bg.AddComponent<SpriteRenderer>();
    bgr.sprite = c.images.GetSprite("engine-samples/background.png", 0, 0, 100.0f);
    // Far below the orders used for the bullets and their glows, so the gradient stays behind
    // them.
    bgr.sortingOrder = -100;
    // The 8 x 256 pixel gradient stretched over the whole view.
    bg.GetTransform().SetLocalScale({14.4f / 0.08f, 29.6f / 2.56f, 1});

    // 160 pixels at 160 / 2.2 pixels per unit make a piece 2.2 units wide. Change the raster size
    // and the divisor together to keep that size.
    SpritePtr piece = c.images.GetSprite("engine-samples/piece.svg", 160, 160, 160.0f / 2.2f);
    const Color tints[] = {kRed, kBlue, kGreen, kYellow};
    for (int i = 0; i < 4; ++i) {
        SceneObject& p = scene.CreateObject("Piece " + std::to_string(i));
        // A step of 3.2 puts the four pieces at -4.8, -1.6, 1.6 and 4.8, even about the centre.
        p.GetTransform().SetPosition({-4.8f + i * 3.2f, 11.2f, 0});
        // Turns them by 0, -8, -16 and -24 degrees, so rotation shows together with the flip on
        // every second piece.
        p.GetTransform().SetLocalEulerAngles({0, 0, -8.0f * i});
        auto& r = p.AddComponent<SpriteRenderer>();
        r.sprite = piece;
        r.color = tints[i];
        r.flipX = i % 2 == 1;
    }

    SceneObject& star = scene.CreateObject("Star");
    star.GetTransform().SetPosition({-4.5f, 8.2f, 0});
    star.AddComponent<SpriteRenderer>().sprite =
        c.images.GetSprite("engine-samples/star.svg", 160, 160, 100.0f);
    star.AddComponent<Spin>();

    // Bullets: a body and an additive glow sharing two materials.
    MaterialPtr body = MakeMaterial("BulletBody", kYellow);
    // SpriteRenderer multiplies its own colour by the material's. The bullets and glows leave
    // theirs white, so these two materials alone set the tint.
    MaterialPtr glow =
        MakeMaterial("BulletGlow", Color(1.0f, 0.6f, 0.2f, 0.8f), BlendMode::Additive);
    SpritePtr ball = c.images.GetSprite("engine-samples/ball.svg", 64, 64, 100.0f);
    // At 64 pixels per unit the glow is 2 units across, around a ball of 0.64.
    SpritePtr glowSprite = c.images.GetSprite("engine-samples/glow.svg", 128, 128, 64.0f);
    for (int i = 0; i < 5; ++i) {
        SceneObject& b = scene.CreateObject("Bullet " + std::to_string(i));
        // Alternates between y 8.2 and 8.8 while x runs from -1.0 to 4.6, clear of the star on the
        // left.
        b.GetTransform().SetPosition({-1.0f + i * 1.4f, 8.2f + (i % 2) * 0.6f, 0});
        auto& r = b.AddComponent<SpriteRenderer>();
        r.sprite = ball;
        r.material = body;
        r.sortingOrder = 2;
        SceneObject& g = scene.CreateObject("Glow", &b.GetTransform());
        // Relative to the bullet, its parent, so the glow is centred on the ball and moves with
        // it.
        g.GetTransform().SetLocalPosition({0, 0, 0});
        auto& gr = g.AddComponent<SpriteRenderer>();
        gr.sprite = glowSprite;
        gr.material = glow;
        // One below the ball's order, so the additive glow lies behind the ball.
        gr.sortingOrder = 1;
    }

    SceneObject& zig = scene.CreateObject("Zigzag");
    auto& line = zig.AddComponent<LineRenderer>();
    // Nine points from x -6 to 6, with even ones at y 6.6 and odd ones at 5.6, make eight slanted
    // segments.
    for (int i = 0; i <= 8; ++i)
        line.positions.push_back({-6.0f + i * 1.5f, i % 2 ? 5.6f : 6.6f, 0});
    line.startWidth = 0.28f;
    line.endWidth = 0.06f;
    line.startColor = Color::FromBytes(255, 120, 80);
    line.endColor = Color::FromBytes(120, 80, 255);

    SceneObject& aim = scene.CreateObject("Aim line");
    auto& dots = aim.AddComponent<LineRenderer>();
    dots.positions = {{-6.0f, 3.2f, 0}, {3.0f, 4.6f, 0}, {6.2f, 3.8f, 0}};
    dots.startWidth = dots.endWidth = 0.3f;
    dots.texture = c.images.GetSprite("engine-samples/dot.svg", 32, 32);
    dots.textureMode = LineTextureMode::Tile;
    dots.endColor = Color(1, 1, 1, 0.2f);

    for (int i = 0; i < 5; ++i) {
        SceneObject& s = scene.CreateObject("Disc " + std::to_string(i));
        s.GetTransform().SetPosition({-5.2f + i * 2.6f, 2.0f, 0});
        auto& shape = s.AddComponent<ShapeRenderer>();
        shape.radius = 0.3f + i * 0.12f;
        // Odd discs become rings with a hole of 60 percent: disc 1 has radius 0.42 and inner
        // radius 0.252. Even ones stay solid.
        shape.innerRadius = i % 2 ? shape.radius * 0.6f : 0.0f;
        // Alpha climbs from 80 to 240 over the five discs. A sixth would reach 280 and wrap round
        // in the byte.
        shape.color = Color::FromBytes(255, 255, 255, static_cast<std::uint8_t>(80 + i * 40));
    }
}

// Objects placed directly on the canvas hang from its top centre, so their negative y values are
// distances below the top edge. Nested objects are placed against their own parent or by its
// layout group.
void BuildUi(Scene& scene, SampleContext& c) {
    SceneObject& uiCamObject = scene.CreateObject("UI Camera");
    uiCamObject.GetTransform().SetPosition({0, 0, -10});
    auto& uiCamera = uiCamObject.AddComponent<Camera>();
    // This camera comes after the main one, at depth 1, so it must not clear the picture already
    // drawn. Its empty culling mask keeps it from drawing the world objects a second time.
    uiCamera.clear = CameraClear::Nothing;
    uiCamera.depth = 1;
    uiCamera.cullingMask = 0;

    SceneObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.worldCamera = uiCamera;
    canvas.planeDistance = 1;
    canvasObject.AddComponent<ui::CanvasScaler>();
    canvasObject.AddComponent<ui::GraphicRaycaster>();
    Transform& root = canvasObject.GetTransform();
    const Vector2 top{0.5f, 1.0f};

    SceneObject& title = UiObject(scene, "Title", root, top, {0, -130}, {1300, 160});
    AddText(title, "Engine gallery", 96, Color::White(), ui::TextAnchor::MiddleCenter, true);
    auto& shadow = title.AddComponent<ui::Shadow>();
    shadow.effectColor = kBlue;
    shadow.effectDistance = {6, -6};

    // Radial fills: a swinging ring, a wheel wedge, and a horizontal bar.
    SpritePtr ring = c.images.GetSprite("engine-samples/ring.svg", 200, 200);
    SceneObject& ringObject = UiObject(scene, "Ring", root, top, {-420, -1700}, {220, 220});
    auto& ringImage = ringObject.AddComponent<ui::Image>();
    ringImage.sprite = ring;
    ringImage.type = ui::ImageType::Filled;
    ringImage.fillOrigin = ui::FillOrigin::Top;
    ringImage.color = kGreen;
    // No fill amount is set on the ring here, because FillSwing overwrites it on each update.
    ringObject.AddComponent<FillSwing>().image = ringImage;

    SceneObject& wedge = UiObject(scene, "Wedge", root, top, {-120, -1700}, {220, 220});
    auto& wedgeImage = wedge.AddComponent<ui::Image>();
    wedgeImage.type = ui::ImageType::Filled;
    // 0.625 of a turn is 225 degrees, running counter-clockwise from the right.
    wedgeImage.fillAmount = 0.625f;
    wedgeImage.fillOrigin = ui::FillOrigin::Right;
    wedgeImage.fillClockwise = false;
    wedgeImage.color = kYellow;

    SceneObject& barBack = UiObject(scene, "Bar", root, top, {300, -1700}, {460, 60});
    barBack.AddComponent<ui::Image>().color = Color(0, 0, 0, 0.4f);
    SceneObject& barFill = UiObject(scene, "Fill", barBack.GetTransform(), {0.5f, 0.5f}, {}, {});
    // Replaces the empty size given above, so the fill covers the whole bar. At 0.7 of 460 pixels,
    // 322 are coloured.
    barFill.GetComponent<ui::RectTransform>()->StretchToParent();
    auto& fill = barFill.AddComponent<ui::Image>();
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.fillOrigin = ui::FillOrigin::Left;
    fill.fillAmount = 0.7f;
    fill.color = kBlue;

    // Masked scrolling list.
    SceneObject& view = UiObject(scene, "Scroll View", root, top, {0, -2110}, {1200, 520});
    view.AddComponent<ui::Image>().color = Color(0, 0, 0, 0.35f);
    view.AddComponent<ui::RectMask>();
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    // The height starts at 0 and is left to the ContentSizeFitter. Eight rows of 120, seven gaps
    // of 20 and 20 of padding at each end come to 1140, against a view of 520, so there are 620
    // pixels to scroll.
    SceneObject& content = UiObject(scene, "Content", view.GetTransform(), {0, 1}, {}, {1200, 0});
    auto* contentRect = content.GetComponent<ui::RectTransform>();
    // With the pivot at the top left, the content grows downwards from the view's top edge as its
    // height changes.
    contentRect->pivot = {0, 1};
    auto& column = content.AddComponent<ui::VerticalLayoutGroup>();
    column.padding = {20, 20, 20, 20};
    column.spacing = 20;
    column.childControlWidth = true;
    column.childForceExpandWidth = true;
    content.AddComponent<ui::ContentSizeFitter>();
    scroll.content = *contentRect;
    SpritePtr ball = c.images.GetSprite("engine-samples/ball.svg", 96, 96);
    const Color tints[] = {kRed, kBlue, kGreen, kYellow};
    for (int i = 0; i < 8; ++i) {
        // The width of 1160 is the content's 1200 less 20 of padding on each side.
        SceneObject& row = UiObject(scene, "Row", content.GetTransform(), {0, 1}, {}, {1160, 120});
        auto& line = row.AddComponent<ui::HorizontalLayoutGroup>();
        line.spacing = 30;
        line.childAlignment = ui::TextAnchor::MiddleLeft;
        SceneObject& icon = UiObject(scene, "Icon", row.GetTransform(), {0, 1}, {}, {90, 90});
        auto& iconImage = icon.AddComponent<ui::Image>();
        iconImage.sprite = ball;
        iconImage.color = tints[i % 4];
        // The icon's 90, the gap of 30 and this 900 add up to 1020, within the row's 1160.
        SceneObject& label = UiObject(scene, "Label", row.GetTransform(), {0, 1}, {}, {900, 100});
        // The labels run from "Row 1 +25" to "Row 8 +200". Only the number is inside the colour
        // tag, so each label also shows two colours on one line.
        AddText(label,
                "Row " + std::to_string(i + 1) + " <color=#85d139ff>+" +
                    std::to_string((i + 1) * 25) + "</color>",
                54, Color::White(), ui::TextAnchor::MiddleLeft);
    }
    // The scroller sits on the canvas object and reaches the list through its handle.
    canvasObject.AddComponent<AutoScroll>().scroll = scroll;

    // Buttons.
    SpritePtr buttonSprite = c.images.GetSprite("engine-samples/button.svg", 400, 120);
    const char* names[] = {"Play", "Upgrade"};
    for (int i = 0; i < 2; ++i) {
        // Centres at -300 and 300 with a width of 500 leave a gap of 100 between the buttons.
        SceneObject& b =
            UiObject(scene, names[i], root, top, {-300.0f + i * 600.0f, -2520}, {500, 150});
        auto& image = b.AddComponent<ui::Image>();
        image.sprite = buttonSprite;
        image.color = i == 0 ? kGreen : kYellow;
        b.AddComponent<ui::Button>();
        SceneObject& label = UiObject(scene, "Label", b.GetTransform(), {0.5f, 0.5f}, {}, {});
        label.GetComponent<ui::RectTransform>()->StretchToParent();
        AddText(label, names[i], 60, kInk, ui::TextAnchor::MiddleCenter, true);
    }

    // Toggles in a group.
    SceneObject& toggles = UiObject(scene, "Modes", root, top, {0, -2730}, {900, 110});
    auto& group = toggles.AddComponent<ui::ToggleGroup>();
    auto& row = toggles.AddComponent<ui::HorizontalLayoutGroup>();
    row.spacing = 30;
    row.childAlignment = ui::TextAnchor::MiddleCenter;
    const char* modes[] = {"Regular", "Endless", "Challenge"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& t = UiObject(scene, modes[i], toggles.GetTransform(), {0, 1}, {}, {280, 100});
        t.AddComponent<ui::Image>().color = Color(1, 1, 1, 0.15f);
        SceneObject& check = UiObject(scene, "On", t.GetTransform(), {0.5f, 0.5f}, {}, {});
        check.GetComponent<ui::RectTransform>()->StretchToParent();
        auto& checkImage = check.AddComponent<ui::Image>();
        checkImage.color = kBlue;
        // The mark covers the whole toggle, so it must not catch the pointer in place of the
        // toggle beneath it.
        checkImage.raycastTarget = false;
        SceneObject& label = UiObject(scene, "Label", t.GetTransform(), {0.5f, 0.5f}, {}, {});
        label.GetComponent<ui::RectTransform>()->StretchToParent();
        AddText(label, modes[i], 44, Color::White(), ui::TextAnchor::MiddleCenter);
        auto& toggle = t.AddComponent<ui::Toggle>();
        toggle.graphic = checkImage;
        // Sets the starting state without raising a change event, and before the toggle joins the
        // group. Only "Regular" starts on, so the group begins with a single choice.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.SetGroup(&group);
    }

    // A text field with its placeholder.
    SceneObject& field = UiObject(scene, "Name", root, top, {0, -2870}, {900, 100});
    field.AddComponent<ui::Image>().color = Color(1, 1, 1, 0.9f);
    // Once the anchors are spread to the field's corners, the -40 means 40 narrower than the
    // field: 860 of its 900 pixels, or 20 free at each side. The typed text uses the same box, so
    // it appears exactly where the hint was.
    SceneObject& placeholder =
        UiObject(scene, "Placeholder", field.GetTransform(), {0.5f, 0.5f}, {}, {-40, 0});
    placeholder.GetComponent<ui::RectTransform>()->anchorMin = {0, 0};
    placeholder.GetComponent<ui::RectTransform>()->anchorMax = {1, 1};
    auto& hint = AddText(placeholder, "Type your name", 48, Color(0.4f, 0.4f, 0.5f, 1),
                         ui::TextAnchor::MiddleLeft);
    SceneObject& typed = UiObject(scene, "Text", field.GetTransform(), {0.5f, 0.5f}, {}, {-40, 0});
    typed.GetComponent<ui::RectTransform>()->anchorMin = {0, 0};
    typed.GetComponent<ui::RectTransform>()->anchorMax = {1, 1};
    auto& typedText = AddText(typed, "", 48, kInk, ui::TextAnchor::MiddleLeft);
    // Added after both texts exist, since it needs references to them: one shows what is typed,
    // the other the hint.
    auto& input = field.AddComponent<ui::InputField>();
    input.textComponent = typedText;
    input.placeholder = hint;
    input.characterLimit = 16;

    // Wrapped text with a colour tag across the break.
    SceneObject& body = UiObject(scene, "Body", root, top, {0, -1470}, {1120, 160});
    AddText(body,
            "Wrapped text keeps to its box and honours <color=#ffd23fff>colour tags across "
            "line</color> breaks.",
            48, Color::White(), ui::TextAnchor::UpperCenter);
}

}  // namespace

// Adds a complete set of objects on each call, including a camera marked as main, so call it once
// per scene.
void BuildGallerySample(Scene& scene, SampleContext& context) {
    BuildWorld(scene, context);
    BuildUi(scene, context);
}

}  // namespace engine
