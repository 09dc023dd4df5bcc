// ui_kit.cpp -- widgets of the popups and result screens.
#include "presentation/widgets/ui_kit.h"

#include <memory>

#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/shadow.h"
#include "model/gameplay/audio_event.h"
#include "presentation/audio/audio_components.h"

namespace PopupKit {

namespace ui = engine::ui;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;

// The copied handles still name the template's button and face. Without the remap a clone would
// watch and repaint the template. The sprites are shared and stay as they are.
void PressedSprite::OnCloned(const engine::CloneMap& map) {
    button = map.Remap(button);
    face = map.Remap(face);
}

// Polls the button instead of listening for events. With an empty handle or no pressed art the
// face keeps the sprite it has.
void PressedSprite::PostUpdate() {
    ui::Button* b = button.Get();
    ui::Image* image = face.Get();
    if (b == nullptr || image == nullptr || !pressed)
        return;
    const engine::SpritePtr& want = b->IsPressed() ? pressed : normal;
    // Assigned on a change alone, not on each update.
    if (image->sprite != want)
        image->sprite = want;
}

// An object that already has a ButtonSFX is left alone, so a second call doesn't add another.
void AddClickSound(ui::Button& button) {
    // Built on the first call and shared by the buttons that follow; the event and its single clip
    // carry the same name.
    static const auto click = [] {
        auto event = std::make_shared<Ombrel::Model::Gameplay::SimpleAudioEvent>();
        event->name = kClickSound;
        event->clips = {kClickSound};
        return event;
    }();
    if (button.GetComponent<Ombrel::Util::ButtonSFX>() != nullptr)
        return;
    button.GetObject().AddComponent<Ombrel::Util::ButtonSFX>().ClickSFX = click;
}

Builder::Builder(engine::Scene& scene)
    : _scene(scene), _images(engine::RenderSystem::Of(scene).Images()) {}

// A RectTransform already on `root` is kept, but the canvas, scaler and raycaster are added
// without a test, so call this once per root.
void Builder::MakeScreen(SceneObject& root, int sortingOrder) {
    if (root.GetComponent<ui::RectTransform>() == nullptr)
        root.AddComponent<ui::RectTransform>();
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.sortingOrder = sortingOrder;
    root.AddComponent<ui::CanvasScaler>();
    root.AddComponent<ui::GraphicRaycaster>();
}

SceneObject& Builder::Screen(const std::string& name, int sortingOrder, engine::Transform* parent) {
    SceneObject& root = _scene.CreateObject(name, parent);
    MakeScreen(root, sortingOrder);
    return root;
}

// Both anchors sit at one point, so the node doesn't stretch with its parent and sizeDelta is its
// whole size. Picture and Button count on that.
SceneObject& Builder::Node(const std::string& name, engine::Transform& parent, Vector2 anchor,
                           Vector2 position, Vector2 size) {
    SceneObject& o = _scene.CreateObject(name, &parent);
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

SceneObject& Builder::Stretched(const std::string& name, engine::Transform& parent) {
    SceneObject& o = _scene.CreateObject(name, &parent);
    o.AddComponent<ui::RectTransform>().StretchToParent();
    return o;
}

// `o` needs its RectTransform, with the size set, before this call: the art is requested at that
// size, cut to whole pixels. Without an image cache or an art name the image has no sprite.
ui::Image& Builder::Picture(SceneObject& o, const std::string& art, bool raycast) {
    auto& image = o.AddComponent<ui::Image>();
    const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
    if (_images != nullptr && !art.empty())
        image.sprite = _images->GetSprite("art/" + art + ".svg", static_cast<int>(size.x),
                                          static_cast<int>(size.y));
    image.preserveAspect = true;
    image.raycastTarget = raycast;
    return image;
}

ui::Image& Builder::Block(SceneObject& o, Color color, bool raycast) {
    auto& image = o.AddComponent<ui::Image>();
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

ui::Text& Builder::Label(SceneObject& o, float fontSize, const std::string& term,
                         const std::string& designerText, Color color) {
    auto& text = o.AddComponent<ui::Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.alignment = ui::TextAnchor::MiddleCenter;
    text.color = color;
    // The designer's text goes in first, so it is there to show if the term has no translation.
    text.SetText(designerText);
    if (!term.empty())
        text.SetTerm(term);
    // Bright labels get a dark outline. White sums to 3 and gets one; kInk sums to about 0.57 and
    // doesn't.
    if (color.r + color.g + color.b > 1.5f) {
        auto& outline = o.AddComponent<ui::Outline>();
        outline.effectColor = kInk;
        outline.effectDistance = {4.0f, -4.0f};
    }
    return text;
}

// Adds neither label nor click sound; MessageBox::Show, for one, adds both itself. The node must
// already have its size.
ui::Button& Builder::Button(SceneObject& o, const std::string& face, const std::string& icon) {
    ui::Image& back = Picture(o, face, true);
    // The face fills the node whatever the art's proportions.
    back.preserveAspect = false;
    auto& button = o.AddComponent<ui::Button>();
    button.targetGraphic = back;
    auto& skin = o.AddComponent<PressedSprite>();
    skin.button = button;
    skin.face = back;
    // Taken after Picture has set the sprite; PressedSprite returns to it on release.
    skin.normal = back.sprite;
    const Vector2 size = o.GetComponent<ui::RectTransform>()->sizeDelta;
    // Requested at the same size as the face. Without an image cache `pressed` stays empty and
    // PressedSprite does nothing.
    if (_images != nullptr)
        skin.pressed = _images->GetSprite("art/" + face + "_pressed.svg", static_cast<int>(size.x),
                                          static_cast<int>(size.y));
    if (!icon.empty()) {
        // On a button 170 high the icon is 105.4 square, placed 52.7 + 42.5 = 95.2 in from the
        // left edge.
        const float side = size.y * 0.62f;
        SceneObject& glyph = Node("Icon", o.GetTransform(), {0.0f, 0.5f},
                                  {side * 0.5f + size.y * 0.25f, 6.0f}, {side, side});
        Picture(glyph, icon);
    }
    return button;
}

}  // namespace PopupKit
