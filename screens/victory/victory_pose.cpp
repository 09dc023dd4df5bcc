// victory_pose.cpp -- the cheering figure: the character's victory frame, the gun in its
// hand, and a bouncing "Victory" state.
#include "screens/victory/victory_pose.h"

#include <cctype>
#include <memory>

#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::UI {

namespace {

// The figure art is 320 x 400 with the hand at (236, 200); shown twice as large.
constexpr float kFigureWidth = 640.0f;
// The art is square-scaled from 320 x 400, so width and height must keep the ratio 4 to 5 when
// either changes.
constexpr float kFigureHeight = 800.0f;
// The offset is in the figure's own space because the weapon is its child. Resizing the figure
// means moving this too, or the gun leaves the hand.
constexpr engine::Vector2 kWeaponPosition{250.0f, -10.0f};
constexpr engine::Vector2 kWeaponSize{300.0f, 167.0f};

// The controller is built on the first call and then shared by all figures, so a change to it
// would show on each of them.
engine::AnimatorControllerPtr PoseController() {
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "VictoryPose";
        engine::AnimatorLayer& layer = c->AddLayer();
        // "Idle" has no tracks, so the figure stands still until a caller plays kVictoryState, as
        // ShowCharacterPose does.
        layer.defaultState = "Idle";
        layer.AddState("Idle", 1.0f, true);
        // The length of 1.2 equals the last key of both tracks, and each track ends on its
        // starting value, so a repeat begins without a jump.
        engine::AnimatorState& cheer = layer.AddState(VictoryPose::kVictoryState, 1.2f, true);
        using K = engine::Track::VectorKey;
        // A squash at 0.15 (wider, lower) and a stretch at 0.35 (narrower, taller) make the
        // bounce; from 0.6 on the scale rests.
        cheer.tracks.push_back(
            engine::Track::Vector(engine::AnimatedProperty::LocalScale, "",
                                  {K{0.0f, {1.0f, 1.0f, 1.0f}}, K{0.15f, {1.08f, 0.92f, 1.0f}},
                                   K{0.35f, {0.95f, 1.1f, 1.0f}}, K{0.6f, {1.0f, 1.0f, 1.0f}},
                                   K{1.2f, {1.0f, 1.0f, 1.0f}}}));
        // The tilt goes to -4 at 0.3 and to 4 at 0.9, so the figure still sways while the scale
        // rests.
        cheer.tracks.push_back(
            engine::Track::Vector(engine::AnimatedProperty::LocalRotation, "",
                                  {K{0.0f, {0, 0, 0}}, K{0.3f, {0, 0, -4.0f}}, K{0.6f, {0, 0, 0}},
                                   K{0.9f, {0, 0, 4.0f}}, K{1.2f, {0, 0, 0}}}));
        return engine::AnimatorControllerPtr(std::move(c));
    }();
    return controller;
}

}  // namespace

// "Rex" gives "char_rex_victory". The cast to unsigned char is needed because std::tolower is
// undefined for negative char values.
std::string VictoryPose::FigureArt(const std::string& characterId) {
    std::string id;
    for (char c : characterId)
        id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "char_" + id + "_victory";
}

VictoryPose& VictoryPose::Create(engine::Transform& parent, const std::string& characterId) {
    engine::Scene& scene = parent.GetObject().GetScene();
    engine::ImageCache* images = engine::RenderSystem::Of(scene).Images();
    engine::SceneObject& figure = scene.CreateObject(characterId, &parent);
    auto& rt = figure.AddComponent<engine::ui::RectTransform>();
    rt.sizeDelta = {kFigureWidth, kFigureHeight};
    auto& body = figure.AddComponent<engine::ui::Image>();
    // Neither image takes pointer hits, so the figure cannot block a button behind it.
    body.raycastTarget = false;
    body.preserveAspect = true;
    // Without an image cache the figure is still built, only without a picture.
    if (images != nullptr)
        body.sprite =
            images->GetSprite("art/" + FigureArt(characterId) + ".svg",
                              static_cast<int>(kFigureWidth), static_cast<int>(kFigureHeight));
    // Parented to the figure so that the bounce and the tilt carry the gun along.
    engine::SceneObject& weapon = scene.CreateObject("Weapon", &figure.GetTransform());
    auto& wrt = weapon.AddComponent<engine::ui::RectTransform>();
    wrt.anchoredPosition = kWeaponPosition;
    wrt.sizeDelta = kWeaponSize;
    auto& weaponImage = weapon.AddComponent<engine::ui::Image>();
    weaponImage.raycastTarget = false;
    weaponImage.preserveAspect = true;

    auto& pose = figure.AddComponent<VictoryPose>();
    auto& animator = figure.AddComponent<engine::Animator>();
    animator.SetController(PoseController());
    pose.Animator = animator;
    // The weapon has no sprite yet; the caller sets one through this handle once it knows the gun.
    pose.Weapon = weaponImage;
    return pose;
}

}  // namespace Ombrel::UI
