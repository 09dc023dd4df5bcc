// view_builder.cpp -- the screens' views on the one widget kit.
#include "screens/common/view_builder.h"

#include <algorithm>

#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "presentation/audio/audio_components.h"

namespace Ombrel::UI {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// Makes a new event on each call, holding a single clip; the two functions below keep theirs in a
// static to share it.
Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ClipSound(const std::string& clip) {
    auto event = std::make_shared<Model::Gameplay::SimpleAudioEvent>();
    event->name = clip;
    event->clips = {clip};
    return event;
}

void PressedSprite::Update() {
    auto* button = GetComponent<ui::Button>();
    auto* image = GetComponent<ui::Image>();
    // Without a pressed sprite the image is left alone, so whatever else sets its sprite is not
    // overridden.
    if (!button || !image || !pressed)
        return;
    const engine::SpritePtr& want = button->IsPressed() ? pressed : normal;
    // Assigned only on a change, not on every update.
    if (image->sprite != want)
        image->sprite = want;
}

Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ButtonClickSound() {
    // Made on the first call and then shared by every button that asks for it.
    static const auto event = ClipSound("sfx_button_click");
    return event;
}

Model::Gameplay::Asset<Model::Gameplay::AudioEvent> StageStartJingle() {
    static const auto event = ClipSound("jingle_stage_start");
    return event;
}

// The canvas becomes a child of root, and Panel later hangs its shade and panel from it. A view
// adds its own content through the other methods, which take the parent explicitly.
ViewBuilder::ViewBuilder(SceneObject& root, int sortingOrder)
    : _scene(root.GetScene()), _kit(root.GetScene()) {
    _canvas = &_scene.CreateObject("Canvas", &root.GetTransform());
    auto& rt = _canvas->AddComponent<ui::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.sizeDelta = {0, 0};
    _canvas->AddComponent<ui::Canvas>().sortingOrder = sortingOrder;
    _canvas->AddComponent<ui::CanvasScaler>();
    _canvas->AddComponent<ui::GraphicRaycaster>();
}

SceneObject& ViewBuilder::Node(const char* name, SceneObject& parent, Vector2 anchor,
                               Vector2 position, Vector2 size) {
    return _kit.Node(name, parent.GetTransform(), anchor, position, size);
}

SceneObject& ViewBuilder::Fill(const char* name, SceneObject& parent) {
    return _kit.Stretched(name, parent.GetTransform());
}

ui::Image& ViewBuilder::Picture(SceneObject& o, const std::string& art, bool raycast) {
    return _kit.Picture(o, art, raycast);
}

ui::Image& ViewBuilder::Shade(SceneObject& o, Color color, bool raycast) {
    return _kit.Block(o, color, raycast);
}

ui::Text& ViewBuilder::Label(SceneObject& o, const std::string& term, float fontSize, Color color) {
    return _kit.Label(o, fontSize, term, {}, color);
}

ui::Button& ViewBuilder::Button(SceneObject& o, const std::string& face, const std::string& icon,
                                const std::string& term) {
    // The object must already have its RectTransform and final size: icon and caption are measured
    // from it once, here, and do not follow a later resize.
    const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
    ui::Button& button = _kit.Button(o, face);
    o.AddComponent<Util::ButtonSFX>().ClickSFX = ButtonClickSound();
    if (!icon.empty()) {
        // The shorter side decides, so the icon stays square and fits: a 200 by 120 button gets a
        // 72 by 72 icon.
        const float side = std::min(size.x, size.y) * 0.6f;
        Picture(Node("Icon", o, {0.5f, 0.5f}, {0, 6}, {side, side}), icon);
    }
    // For that same button the caption box is 180 by 108 with font size 48. Icon and caption share
    // one anchor and offset, so giving both puts them on top of each other.
    if (!term.empty())
        Label(Node("Caption", o, {0.5f, 0.5f}, {0, 6}, size * 0.9f), term, size.y * 0.4f);
    return button;
}

void ViewBuilder::SoundSwitch(SceneObject& o, const char* onArt, const char* offArt, float iconSide,
                              engine::Handle<ui::Button>& button, engine::Handle<ui::Image>& on,
                              engine::Handle<ui::Image>& off) {
    // Both icons are made in the same place and neither is disabled here, so later code has to
    // show just one of them, as SoundToggles::UpdateIcons does.
    button = &Button(o, "button_round_blue");
    on = &Picture(Node("On", o, {0.5f, 0.5f}, {0, 6}, {iconSide, iconSide}), onArt);
    off = &Picture(Node("Off", o, {0.5f, 0.5f}, {0, 6}, {iconSide, iconSide}), offArt);
}

SceneObject& ViewBuilder::Panel(Vector2 size, const char* headerArt, float headerY,
                                const std::string& term, float titleSize) {
    // The shade hangs from the canvas and not from the panel, so it is not tied to the panel's
    // size.
    Shade(Fill("Dim", *_canvas), kOverlayDim);
    SceneObject& panel = Node("Panel", *_canvas, {0.5f, 0.5f}, {0, 0}, size);
    // With preserveAspect off the art stretches to exactly the given size, whatever its own
    // proportions; the header art below does the same.
    Picture(panel, "panel", true).preserveAspect = false;
    // Anchored to the middle of the panel's top edge, so headerY means the same for a panel of any
    // height.
    SceneObject& header = Node("Header", panel, {0.5f, 1.0f}, {0, headerY}, {1040, 220});
    Picture(header, headerArt).preserveAspect = false;
    // The 900-wide title box leaves 70 units of the 1040-wide header free on each side.
    Label(Node("Title", header, {0.5f, 0.5f}, {0, 10}, {900, 160}), term, titleSize);
    // Returns the panel, not the canvas, so that callers place their content relative to it.
    return panel;
}

}  // namespace Ombrel::UI
