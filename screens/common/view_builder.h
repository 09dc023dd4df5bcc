// view_builder.h -- pieces of the screens' view templates, laid out for the 1440 x 2960
// reference: rect nodes, art images, localised labels, and buttons with their pressed art
// and click sound.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image_cache.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "model/gameplay/audio_event.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI {

// Swaps its image to the pressed art while the button is held; for faces whose button is
// only made on the loaded copy (the kit's own follows a button it is given).
class PressedSprite final : public engine::Component {
public:
    engine::SpritePtr normal;
    engine::SpritePtr pressed;
    void Update() override;
};

// Builds a view's content when its copy wakes. Buttons and their sounds cannot be copied
// with a template, so a template holds only the view component and this builder; the
// template itself never wakes and stays empty.
class BuiltOnWake final : public engine::Component {
public:
    void (*build)(engine::SceneObject& root) = nullptr;
    void Awake() override {
        if (build)
            build(GetObject());
    }
};

// A template builder: the view component V, its content built on wake by `build` (which
// finds V on the root and fills its references).
template <class V>
std::function<void(engine::SceneObject&)> BuiltOnWakeTemplate(void (*build)(engine::SceneObject&)) {
    return [build](engine::SceneObject& root) {
        root.AddComponent<V>();
        root.AddComponent<BuiltOnWake>().build = build;
    };
}

// Over the screen behind an overlay: dark enough for the panel to stand out.
inline const engine::Color kOverlayDim{0.05f, 0.03f, 0.12f, 0.72f};

// A sound event playing the one clip `clip` (a file of assets/audio without extension).
Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ClipSound(const std::string& clip);
// The sound every screen button makes.
Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ButtonClickSound();
// The stage-start card's jingle.
Model::Gameplay::Asset<Model::Gameplay::AudioEvent> StageStartJingle();

// The kit's widgets on a canvas of the view's own, with centred icons and captions.
class ViewBuilder {
public:
    // A view's root gets a full-screen canvas (scaler to the reference, ray caster).
    explicit ViewBuilder(engine::SceneObject& root, int sortingOrder = 20);

    engine::SceneObject& Canvas() { return *_canvas; }
    engine::SceneObject& Node(const char* name, engine::SceneObject& parent, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size);
    // Stretched over the whole parent.
    engine::SceneObject& Fill(const char* name, engine::SceneObject& parent);
    engine::ui::Image& Picture(engine::SceneObject& o, const std::string& art,
                               bool raycast = false);
    engine::ui::Image& Shade(engine::SceneObject& o, engine::Color color, bool raycast = true);
    // A label showing a localisation term.
    engine::ui::Text& Label(engine::SceneObject& o, const std::string& term, float fontSize,
                            engine::Color color = engine::Color::White());
    // `face` is a button art name ("button_green", "button_round_blue"); its "_pressed" art
    // shows while held. `icon` (optional) sits on top; `term` (optional) is its caption.
    engine::ui::Button& Button(engine::SceneObject& o, const std::string& face,
                               const std::string& icon = {}, const std::string& term = {});
    // A round sound switch on `o`: its button and the on and off icons (`iconSide` square)
    // it flips between.
    void SoundSwitch(engine::SceneObject& o, const char* onArt, const char* offArt, float iconSide,
                     engine::Handle<engine::ui::Button>& button,
                     engine::Handle<engine::ui::Image>& on, engine::Handle<engine::ui::Image>& off);
    // An overlay's panel of `size` at the canvas centre over a dimmed screen, with a header
    // of `headerArt` carrying the title `term`.
    engine::SceneObject& Panel(engine::Vector2 size, const char* headerArt, float headerY,
                               const std::string& term, float titleSize);

private:
    engine::Scene& _scene;
    PopupKit::Builder _kit;
    engine::SceneObject* _canvas = nullptr;
};

}  // namespace Ombrel::UI
