// powerup_look.cpp -- recipes of the powerups' objects, drawn from the flat art and the
// synthesised sounds.
#include "gameplay/powerups/powerup_look.h"

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"  // collider.h needs it complete
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "gameplay/common/draw_order.h"
#include "gameplay/common/effect_playback.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/powerup_stats.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/common/template_parts.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/powerups/backup_box_behaviour.h"
#include "gameplay/powerups/backup_laser.h"
#include "gameplay/powerups/backup_mine.h"
#include "gameplay/powerups/backup_rocket.h"
#include "gameplay/powerups/blob.h"
#include "gameplay/powerups/powerup_actions.h"
#include "gameplay/status_effects/frozen_enemy.h"

namespace Ombrel::Gameplay {

namespace phys = engine::physics;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds the objects that the powerup routines ask for by name. InstallPowerups registers a recipe
// per name with ObjectTemplates and gives the controller its executor; when a routine instantiates
// a name, the matching Make function assembles sprites, colliders, sounds and behaviour. Settings
// are written to components right after they are added, and Glide and Drift act on them in Start.
// The names, here and in the actions, have to agree. PX turns art pixels into world units, so
// sizes can be given as they are in the pictures.
constexpr float PX = 1.0f / ART_PIXELS_PER_UNIT;

namespace order = DrawOrder;

// Board geometry the effects are drawn for (the board scene's default layout).
constexpr float BOARD_BOTTOM = -3.9f;
// With BOARD_BOTTOM this gives a height of 9.9 units and a middle at y = 1.05, which the beams are
// built from.
constexpr float BOARD_TOP = 6.0f;
constexpr float BOARD_HALF_WIDTH = 3.3f;
constexpr float FLOOR_Y = -4.6f;

// Written over the rocket's own default, so a change of speed has to be made here to affect
// rockets from the recipe.
constexpr float ROCKET_SPEED = 14.0f;
constexpr float LASER_SWEEP_SECONDS = 1.9f;
constexpr float LASER_STOP = 0.15f;  // beams end this far from the middle
// Also sets how long the bombs hold back, since Bomber waits for the length of this pass.
constexpr float BOMBER_SECONDS = 1.1f;
constexpr float BREEZE_SECONDS = 0.8f;
constexpr float BLOB_RADIUS = 0.8f;

using TemplateParts::AddSprite;
using TemplateParts::Child;

// The rocket and the mine are placed without PlayEffect, so they pass true for onStart. The
// bomber, breeze, blasts, lasers and blobs go through PlayEffect and pass false.
void AddSound(SceneObject& obj, const char* event, bool onStart) {
    auto& sound = obj.AddComponent<EffectSound>();
    sound.event = event;
    sound.onStart = onStart;
}

// A "Play" state lasting `seconds` (frames when art is on), hidden when done unless it loops.
SpriteAnimator& AddPlay(SceneObject& obj, engine::SpriteRenderer& r,
                        std::vector<engine::SpritePtr> frames, float fps, float seconds,
                        bool loop = false) {
    auto& animator = obj.AddComponent<SpriteAnimator>();
    animator.target = engine::Handle<engine::SpriteRenderer>(&r);
    SpriteAnimator::State play;
    play.name = "Play";
    play.frames = std::move(frames);
    play.framesPerSecond = fps;
    play.loop = loop;
    // Gives the state a length even when there are no frames, as for the crossing pictures or when
    // art is off; the routines wait on that length.
    play.minimumLength = seconds;
    play.hideWhenDone = !loop;
    animator.AddState(std::move(play));
    return animator;
}

// Moves its object from `from` to `to` (local) over `seconds` once it runs.
class Glide final : public engine::Component {
public:
    Vector3 from, to;
    float seconds = 1.0f;
    engine::Ease ease = engine::Ease::Linear;
    void Start() override {
        GetTransform().SetLocalPosition(from);
        // Local movement, so the path follows the parent if there is one.
        engine::tween::LocalMove(GetTransform(), to, seconds)
            .SetEase(ease)
            .SetTarget(GetObject().GetHandle());
    }
};

// Drives a kinematic body at a constant velocity once it runs.
class Drift final : public engine::Component {
public:
    Vector2 velocity;
    void Start() override {
        // Without a body the object simply stays where it is.
        if (auto* body = GetObject().GetComponent<phys::RigidBody>())
            body->SetVelocity(velocity);
    }
};

// Assembles a rocket with its trail and flame. BackupRocket sets its velocity on the kinematic
// body in Start, so without that body it would not fly, and the trigger box is what reports pieces
// to it.
SceneObject& MakeRocket(Scene& scene, Transform* parent) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject("backup_rocket", parent);
    root.AddComponent<phys::RigidBody>(phys::BodyType::Kinematic);
    auto& box = root.AddComponent<phys::BoxCollider>();
    box.SetSize({70.0f * PX, 160.0f * PX});
    box.SetTrigger(true);
    auto& rocket = root.AddComponent<BackupRocket>();
    rocket.Speed = ROCKET_SPEED;
    AddSprite(root, art.Sprite("backup_rocket"), order::ROCKET);
    SceneObject& trail = Child(scene, root, "Trail");
    auto& line = trail.AddComponent<engine::LineRenderer>();
    // Points are relative to the rocket, so the trail moves along with it without being updated.
    line.useWorldSpace = false;
    line.positions = {{0.0f, -100.0f * PX, 0.0f}, {0.0f, -2.2f, 0.0f}};
    line.startWidth = 34.0f * PX;
    line.endWidth = 6.0f * PX;
    line.startColor = engine::Color::FromBytes(0xFF, 0xE1, 0x8A, 0xE0);
    // Zero alpha at the tail end makes the trail fade out.
    line.endColor = engine::Color::FromBytes(0xFF, 0xFF, 0xFF, 0x00);
    line.sortingOrder = order::ROCKET_TRAIL;
    SceneObject& flame = Child(scene, root, "Flame", {0.0f, -110.0f * PX});
    auto& flameSprite = AddSprite(flame, art.Sprite("backup_rocket_flame_0"), order::ROCKET_TRAIL);
    auto& flicker = flame.AddComponent<SpriteAnimator>();
    flicker.target = engine::Handle<engine::SpriteRenderer>(&flameSprite);
    // A looping state with no minimum length: the flame flickers until the rocket is removed.
    flicker.AddState({"Idle", art.Frames("backup_rocket_flame"), 12.0f, true, {}, 0.0f});
    flicker.Play("Idle");
    AddSound(root, "sfx_rocket", true);
    return root;
}

// A picture crossing the board from `from` to `to` (local) while its "Play" state lasts.
SceneObject& MakeCrossing(Scene& scene, Transform* parent, const char* name, int sorting,
                          float seconds, Vector3 from, Vector3 to, engine::Ease ease,
                          const char* sound) {
    SceneObject& root = scene.CreateObject(name, parent);
    auto& r = AddSprite(root, MatchArt::Of(scene).Sprite(name), sorting);
    // No frames are given, so the length comes from `seconds` alone. The glide below uses the same
    // value, so the picture is hidden as it arrives.
    AddPlay(root, r, {}, 1.0f, seconds);
    auto& glide = root.AddComponent<Glide>();
    glide.from = from;
    glide.to = to;
    glide.seconds = seconds;
    glide.ease = ease;
    AddSound(root, sound, false);
    return root;
}

// Flies from 2.5 units below the board to 2.5 above it: from y = -6.4 to 8.5, 14.9 units in 1.1 s.
SceneObject& MakeBomber(Scene& scene, Transform* parent) {
    SceneObject& root =
        MakeCrossing(scene, parent, "backup_bomber", order::BOMBER, BOMBER_SECONDS,
                     {0.0f, BOARD_BOTTOM - 2.5f, 0.0f}, {0.0f, BOARD_TOP + 2.5f, 0.0f},
                     engine::Ease::Linear, "sfx_bomber");
    // Its shadow crosses the board with it.
    SceneObject& shadow = Child(scene, root, "Shadow", {0.5f, -0.6f});
    // The plane's own picture, one layer below it, in black at a quarter opacity. As a child it
    // needs no glide of its own.
    auto& s = AddSprite(shadow, MatchArt::Of(scene).Sprite("backup_bomber"), order::BOMBER - 1);
    s.color = engine::Color{0.0f, 0.0f, 0.0f, 0.25f};
    return root;
}

// Shared by the bomb and the mine blast, which differ in sound only. The sprite starts empty
// because the animator supplies the frames: 4 at 12 a second, a third of a second.
SceneObject& MakeExplosion(Scene& scene, Transform* parent, const char* sound) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject("backup_bomb", parent);
    auto& r = AddSprite(root, nullptr, order::BOMB);
    AddPlay(root, r, art.Frames("fx_explosion"), 12.0f, 4.0f / 12.0f);
    AddSound(root, sound, false);
    return root;
}

// Freeze picks the name by the piece's isBoss and parents the result to the piece. The FrozenEnemy
// added here is the one it then finds and gives the action's multiplier.
SceneObject& MakeFrost(Scene& scene, Transform* parent, bool boss) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject(boss ? "status_frozen_boss" : "status_frozen", parent);
    auto& r =
        AddSprite(root, art.Sprite(boss ? "status_frozen_boss" : "status_frozen"), order::STATUS);
    r.color.a = 0.9f;
    root.AddComponent<FrozenEnemy>();
    return root;
}

// Timed like the explosion, and drawn one layer above the frost.
SceneObject& MakeShatter(Scene& scene, Transform* parent) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject("fx_ice_shatter", parent);
    auto& r = AddSprite(root, nullptr, order::STATUS + 1);
    AddPlay(root, r, art.Frames("fx_ice_shatter"), 12.0f, 4.0f / 12.0f);
    AddSound(root, "sfx_ice_shatter", false);
    return root;
}

// Sweeps the 9.9 units from bottom to top in 0.8 s, quick at first and slowing towards the top.
// Freeze applies its frost once this length has passed.
SceneObject& MakeBreeze(Scene& scene, Transform* parent) {
    return MakeCrossing(scene, parent, "fx_freeze_breeze", order::BREEZE, BREEZE_SECONDS,
                        {0.0f, BOARD_BOTTOM, 0.0f}, {0.0f, BOARD_TOP, 0.0f}, engine::Ease::OutQuad,
                        "sfx_freeze");
}

SceneObject& MakeMine(Scene& scene, Transform* parent) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject("backup_mine", parent);
    auto& box = root.AddComponent<phys::BoxCollider>();
    // Small enough that only the piece on its own cell steps on it, never the one above.
    box.SetSize({60.0f * PX, 60.0f * PX});
    box.SetTrigger(true);
    // Replaces the component's default effect with a name registered in InstallPowerups; the two
    // strings have to match.
    root.AddComponent<BackupMine>().explosionGfx = "fx_mine_explosion";
    auto& r = AddSprite(root, art.Sprite("backup_mine"), order::MINE);
    auto& blink = root.AddComponent<SpriteAnimator>();
    blink.target = engine::Handle<engine::SpriteRenderer>(&r);
    std::vector<engine::SpritePtr> frames;
    // Without images the list stays empty and the mine has no pictures to blink between. With
    // them, 2 frames a second shows each for half a second.
    if (art.HasImages())
        frames = {art.Sprite("backup_mine"), art.Sprite("backup_mine_armed")};
    blink.AddState({"Idle", frames, 2.0f, true, {}, 0.0f});
    blink.Play("Idle");
    AddSound(root, "sfx_mine", true);
    return root;
}

SceneObject& MakeLasers(Scene& scene, Transform* parent) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject("backup_laser_robot", parent);
    const float height = BOARD_TOP - BOARD_BOTTOM;
    const float midY = (BOARD_TOP + BOARD_BOTTOM) * 0.5f;
    // Two robots walk in from the sides and meet in the middle; each beam sweeps half the board.
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.0f : 1.0f;
        // The left beam starts at x = -3.5 and the right one at 3.5. The speed set below is (3.3 +
        // 0.2 - 0.15) / 1.9, about 1.76 units a second, with the opposite sign to the start so
        // that both head inwards.
        SceneObject& beam = Child(scene, root, side == 0 ? "LeftBeam" : "RightBeam",
                                  {sign * (BOARD_HALF_WIDTH + 0.2f), 0.0f});
        // Drift looks for this body in its Start and sets the velocity on it; the ray and robot
        // follow as children.
        beam.AddComponent<phys::RigidBody>(phys::BodyType::Kinematic);
        auto& box = beam.AddComponent<phys::BoxCollider>();
        box.SetSize({30.0f * PX, height});
        // The beam object sits at y = 0, so the box is raised by 1.05 to span the board from -3.9
        // to 6.
        box.SetOffset({0.0f, midY});
        box.SetTrigger(true);
        beam.AddComponent<BackupLaser>();
        // Each stops short of the middle, so a piece is swept by one beam only.
        beam.AddComponent<Drift>().velocity = {
            -sign * (BOARD_HALF_WIDTH + 0.2f - LASER_STOP) / LASER_SWEEP_SECONDS, 0.0f};
        SceneObject& ray = Child(scene, beam, "Ray", {0.0f, midY});
        // Stretches a picture 400 art pixels tall to the board's height; the width is left as
        // drawn.
        ray.GetTransform().SetLocalScale({1.0f, height / (400.0f * PX), 1.0f});
        AddSprite(ray, art.Sprite("backup_laser_beam"), order::LASER);
        SceneObject& robot = Child(scene, beam, "Robot", {0.0f, FLOOR_Y + 0.2f});
        AddSprite(robot, art.Sprite("backup_laser_robot"), order::LASER + 1);
    }
    AddSound(root, "sfx_lasers", false);
    return root;
}

// Makes either the thrown projectile or the goo left on the board. Both get a trigger circle and a
// Blob, whose default poison shares ThrowBlob overwrites after creation.
SceneObject& MakeBlob(Scene& scene, Transform* parent, bool projectile) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root =
        scene.CreateObject(projectile ? "backup_blob_projectile" : "backup_blob", parent);
    auto& circle = root.AddComponent<phys::CircleCollider>();
    circle.SetRadius(projectile ? 0.3f : BLOB_RADIUS);
    circle.SetTrigger(true);
    root.AddComponent<Blob>();
    auto& r = AddSprite(root, art.Sprite(projectile ? "backup_blob_projectile" : "backup_blob"),
                        projectile ? order::BOMB : order::BLOB);
    // The projectile's scale is left alone here because ThrowBlob animates it from 0.1 to 1.
    if (!projectile) {
        root.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
        r.color.a = 0.85f;
    }
    AddSound(root, projectile ? "sfx_poison_throw" : "sfx_poison_splash", false);
    return root;
}

void Add(ObjectTemplates& templates, const std::string& name, ObjectTemplates::Recipe recipe) {
    templates.Register(name, std::move(recipe));
}

}  // namespace

// Has to run after the recipe for piece_backup_box is registered, or the box gets no opening
// behaviour. A second run on the same scene would wrap that recipe again and add the behaviour
// twice.
void InstallPowerups(Scene& scene, GameController& controller) {
    ObjectTemplates& t = ObjectTemplates::Of(scene);
    Add(t, "backup_rocket",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeRocket(s, p); });
    Add(t, "backup_bomber",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeBomber(s, p); });
    Add(t, "backup_bomb",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeExplosion(s, p, "sfx_bomb"); });
    Add(t, "fx_mine_explosion", [](Scene& s, Transform* p) -> SceneObject& {
        return MakeExplosion(s, p, "sfx_mine_blast");
    });
    Add(t, "status_frozen",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeFrost(s, p, false); });
    Add(t, "status_frozen_boss",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeFrost(s, p, true); });
    Add(t, "fx_ice_shatter",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeShatter(s, p); });
    Add(t, "fx_freeze_breeze",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeBreeze(s, p); });
    Add(t, "backup_mine", [](Scene& s, Transform* p) -> SceneObject& { return MakeMine(s, p); });
    Add(t, "backup_laser_robot",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeLasers(s, p); });
    Add(t, "backup_blob_projectile",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeBlob(s, p, true); });
    Add(t, "backup_blob",
        [](Scene& s, Transform* p) -> SceneObject& { return MakeBlob(s, p, false); });
    // The box's graphic keeps its look and learns to open.
    if (ObjectTemplates::Recipe box = t.Find("piece_backup_box")) {
        // Captures the earlier recipe by value, since registering under the same name takes its
        // place and the new one still calls it.
        t.Register("piece_backup_box", [box](Scene& s, Transform* p) -> SceneObject& {
            SceneObject& graphic = box(s, p);
            graphic.AddComponent<BackupBoxBehaviour>();
            return graphic;
        });
    }
    controller.powerupExecutor = Powerups::Executor();
    // Clears the counts, so the report starts from this installation.
    PowerupStats::Of(scene).Reset();
}

}  // namespace Ombrel::Gameplay
