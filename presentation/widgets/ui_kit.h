// ui_kit.h -- the small widget kit of the popups and the result screens: nodes on the
// 1440 x 2960 reference, art pictures, outlined labels, and buttons that show their
// pressed art and click.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
class CloneMap;
class ImageCache;
class Scene;
class SceneObject;
class Transform;
}  // namespace engine

namespace PopupKit {

inline const engine::Color kInk = engine::Color::FromBytes(0x2b, 0x26, 0x40);
constexpr const char* kClickSound = "sfx_button_click";

// Shows `pressed` on the face while the button is held, `normal` otherwise. Copyable,
// so it survives the cloning of view templates.
class PressedSprite final : public engine::Component {
public:
    engine::Handle<engine::ui::Button> button;
    engine::Handle<engine::ui::Image> face;
    engine::SpritePtr normal;
    engine::SpritePtr pressed;
    void OnCloned(const engine::CloneMap& map) override;
    void PostUpdate() override;
};

// Gives a live button (a clone's, after it wakes) its click sound.
void AddClickSound(engine::ui::Button& button);

class Builder {
public:
    explicit Builder(engine::Scene& scene);

    // Makes `root` a screen: its own canvas, scaled from the reference resolution.
    void MakeScreen(engine::SceneObject& root, int sortingOrder);
    // A root with its own canvas, scaled from the reference resolution.
    engine::SceneObject& Screen(const std::string& name, int sortingOrder,
                                engine::Transform* parent = nullptr);
    engine::SceneObject& Node(const std::string& name, engine::Transform& parent,
                              engine::Vector2 anchor, engine::Vector2 position,
                              engine::Vector2 size);
    engine::SceneObject& Stretched(const std::string& name, engine::Transform& parent);
    engine::ui::Image& Picture(engine::SceneObject& o, const std::string& art,
                               bool raycast = false);
    engine::ui::Image& Block(engine::SceneObject& o, engine::Color color, bool raycast = true);
    // `designerText` shows when `term` has no translation.
    engine::ui::Text& Label(engine::SceneObject& o, float fontSize, const std::string& term,
                            const std::string& designerText,
                            engine::Color color = engine::Color::White());
    // A button on `face` art (e.g. "button_green"; its "_pressed" twin while held) with
    // an optional icon at the left and a label.
    engine::ui::Button& Button(engine::SceneObject& o, const std::string& face,
                               const std::string& icon = {});

    engine::Scene& GetScene() { return _scene; }

private:
    engine::Scene& _scene;
    engine::ImageCache* _images;
};

}  // namespace PopupKit
