#include "screens/common/view_builder.h"

#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "presentation/audio/audio_components.h"

namespace Ombrel::UI {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

namespace {

const Color kInk = Color::FromBytes(0x2b, 0x26, 0x40);

Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ClipEvent(const char* name, const char* clip) {
    auto event = std::make_shared<Model::Gameplay::SimpleAudioEvent>();
    event->name = name;
    event->clips = {clip};
    return event;
}

}  // namespace

void PressedSprite::Update() {
    auto* button = GetComponent<ui::Button>();
    auto* image = GetComponent<ui::Image>();
    if (!button || !image || !pressed)
        return;
    const engine::SpritePtr& want = button->IsPressed() ? pressed : normal;
    if (image->sprite != want)
        image->sprite = want;
}

Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ButtonClickSound() {
    static const auto event = ClipEvent("sfx_button_click", "sfx_button_click");
    return event;
}

Model::Gameplay::Asset<Model::Gameplay::AudioEvent> StageStartJingle() {
    static const auto event = ClipEvent("jingle_stage_start", "jingle_stage_start");
    return event;
}

ViewBuilder::ViewBuilder(SceneObject& root, int sortingOrder)
    : _scene(root.GetScene()), _images(engine::RenderSystem::Of(root.GetScene()).Images()) {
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
    SceneObject& o = _scene.CreateObject(name, &parent.GetTransform());
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

SceneObject& ViewBuilder::Fill(const char* name, SceneObject& parent) {
    SceneObject& o = _scene.CreateObject(name, &parent.GetTransform());
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.sizeDelta = {0, 0};
    return o;
}

engine::SpritePtr ViewBuilder::Sprite(const std::string& art, Vector2 size) {
    if (_images == nullptr || art.empty())
        return nullptr;
    return _images->GetSprite("art/" + art + ".svg", static_cast<int>(size.x),
                              static_cast<int>(size.y));
}

ui::Image& ViewBuilder::Picture(SceneObject& o, const std::string& art, bool raycast) {
    auto& image = o.AddComponent<ui::Image>();
    image.sprite = Sprite(art, o.GetComponent<ui::RectTransform>()->sizeDelta);
    image.preserveAspect = true;
    image.raycastTarget = raycast;
    return image;
}

ui::Image& ViewBuilder::Shade(SceneObject& o, Color color, bool raycast) {
    auto& image = o.AddComponent<ui::Image>();
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

ui::Text& ViewBuilder::Label(SceneObject& o, const std::string& term, float fontSize, Color color) {
    auto& text = o.AddComponent<ui::Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.alignment = ui::TextAnchor::MiddleCenter;
    text.color = color;
    if (!term.empty())
        text.SetTerm(term);
    if (color.r + color.g + color.b > 1.5f) {
        auto& outline = o.AddComponent<ui::Outline>();
        outline.effectColor = kInk;
        outline.effectDistance = {4.0f, -4.0f};
    }
    return text;
}

ui::Button& ViewBuilder::Button(SceneObject& o, const std::string& face, const std::string& icon,
                                const std::string& term) {
    const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
    ui::Image& back = Picture(o, face, true);
    back.preserveAspect = false;
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = back;
    auto& pressed = o.AddComponent<PressedSprite>();
    pressed.normal = back.sprite;
    pressed.pressed = Sprite(face + "_pressed", size);
    o.AddComponent<Util::ButtonSFX>().ClickSFX = ButtonClickSound();
    if (!icon.empty()) {
        const float side = std::min(size.x, size.y) * 0.6f;
        Picture(Node("Icon", o, {0.5f, 0.5f}, {0, 6}, {side, side}), icon);
    }
    if (!term.empty())
        Label(Node("Caption", o, {0.5f, 0.5f}, {0, 6}, size * 0.9f), term, size.y * 0.4f);
    return button;
}

}  // namespace Ombrel::UI
