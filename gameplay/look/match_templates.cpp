// match_templates.cpp -- recipes of the match's objects.
#include "gameplay/look/match_templates.h"

#include <set>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"  // collider.h needs it complete
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/board/enemy_parts.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/next_position_marker.h"
#include "gameplay/board/piece.h"
#include "gameplay/board/tinted_parts.h"
#include "gameplay/common/draw_order.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_materials.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/common/template_parts.h"
#include "gameplay/common/world_bar.h"
#include "gameplay/common/world_text.h"
#include "gameplay/look/enemy_kind_templates.h"
#include "gameplay/look/weapon_swap.h"
#include "gameplay/shooting/bullet.h"
#include "gameplay/shooting/bullet_modifiers.h"
#include "gameplay/shooting/gun_indicator_controller.h"
#include "gameplay/status_effects/bomb.h"

namespace Ombrel::Gameplay {

namespace phys = engine::physics;
using engine::Scene;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;

namespace {

// Registers the recipes from which a match's objects are built by name: pieces, enemy graphics,
// bullets, the aim line, characters, effects and the next-position marker, along with the bullet
// materials. RegisterMatchTemplates is the entry point; it stores closures in the scene's
// ObjectTemplates, and the Make functions run later, at each instantiation, taking sprites from
// MatchArt. Bullets and characters follow the game config, the rest is fixed here. The enemy
// kinds' extra parts come last, as they decorate graphics registered before them. Without images
// the same objects and animation states are built, with empty frame lists.
constexpr float PX = 1.0f / ART_PIXELS_PER_UNIT;  // one reference pixel in world units
// Matches the layout's cell size of 1.1 units; a graphic that is two cells wide grows by one CELL.
constexpr float CELL = 220.0f * PX;
// Colliders sit a little inside the art so neighbours do not touch edge to edge.
constexpr float PIECE_COLLIDER = 208.0f * PX;

namespace order = DrawOrder;

using TemplateParts::AddSprite;
using TemplateParts::Child;

// A one-shot effect: frames of `prefix` at `fps`, optionally tinted later through TintedParts.
SceneObject& MakeEffect(Scene& scene, Transform* parent, const std::string& prefix, float fps,
                        Vector2 pivot = {0.5f, 0.5f}, bool loop = false) {
    SceneObject& fx = scene.CreateObject(prefix, parent);
    auto& r = AddSprite(fx, nullptr, order::EFFECT);
    auto& animator = fx.AddComponent<SpriteAnimator>();
    animator.target = engine::Handle<engine::SpriteRenderer>(&r);
    SpriteAnimator::State play;
    play.name = "Play";
    play.frames = MatchArt::Of(scene).Frames(prefix, pivot);
    // The rate also sets the minimum length of a one-shot below, which is four frames long: 0.2 s
    // at 20 fps, about 0.33 s at 12 fps.
    play.framesPerSecond = fps;
    play.loop = loop;
    // Headless runs keep the art's timing without the frames.
    play.minimumLength = loop ? 0.0f : 4.0f / fps;
    // A finished one-shot hides its sprite but its object remains; whoever spawned it destroys it,
    // as PlayWallHit does.
    play.hideWhenDone = !loop;
    animator.AddState(std::move(play));
    auto& tinted = fx.AddComponent<TintedParts>();
    tinted.Renderers.push_back(engine::Handle<engine::SpriteRenderer>(&r));
    return fx;
}

// --- Pieces

SceneObject& MakePiece(Scene& scene, Transform* parent) {
    // Builds what the kinds have in common: the body, the Piece component and the canvas. The look
    // and the hit box come from a separate graphic template, see MakeEnemyGraphic.
    SceneObject& root = scene.CreateObject(TemplateNames::PIECE, parent);
    root.SetLayer(Layers::Piece);
    // Kinematic: the piece is moved by code, and bullets striking it do not push it away.
    root.AddComponent<phys::RigidBody>(phys::BodyType::Kinematic);
    Piece& piece = root.AddComponent<Piece>();

    // Filled in step by step below and handed to the piece in one go at the end, when the handles
    // are set.
    PieceCanvas canvas;
    SceneObject& canvasRoot = Child(scene, root, "Canvas");
    canvas.root = canvasRoot.GetHandle();
    SceneObject& bar = Child(scene, canvasRoot, "HealthBar");
    canvas.healthBar = bar.GetHandle();
    SceneObject& hp = Child(scene, bar, "HpText", {0.0f, -44.0f * PX});
    auto& hpText = hp.AddComponent<WorldText>();
    hpText.height = 60.0f * PX;
    hpText.outline = 4.0f * PX;
    hpText.sortingOrder = order::PIECE_CANVAS;
    canvas.hpText = engine::Handle<WorldText>(&hpText);
    // 92 px below the centre, so the bar's line still falls inside the piece's own cell, whose
    // lower edge is 110 px down.
    SceneObject& fill = Child(scene, bar, "HpProgress", {0.0f, -92.0f * PX});
    auto& progress = fill.AddComponent<WorldBar>();
    progress.size = {150.0f * PX, 14.0f * PX};
    progress.colourByFill = true;
    progress.sortingOrder = order::PIECE_CANVAS;
    canvas.hpProgress = engine::Handle<WorldBar>(&progress);

    // The anchor holds the offset and the text sits at local zero beneath it, so a tween can move
    // the text and bring it back to zero without knowing the offset.
    SceneObject& damageAnchor = Child(scene, canvasRoot, "DamagePopup", {0.0f, 70.0f * PX});
    SceneObject& damage = Child(scene, damageAnchor, "DamageText");
    auto& damageText = damage.AddComponent<WorldText>();
    damageText.height = 56.0f * PX;
    damageText.outline = 4.0f * PX;
    damageText.color = engine::Color::FromBytes(0xFF, 0x5A, 0x4E);
    // Starts fully transparent rather than inactive, so showing a popup is a matter of raising
    // alpha.
    damageText.alpha = 0.0f;
    damageText.sortingOrder = order::POPUP;
    canvas.damageText = engine::Handle<WorldText>(&damageText);

    SceneObject& coinsAnchor = Child(scene, canvasRoot, "GoldPopup", {0.0f, 10.0f * PX});
    SceneObject& coins = Child(scene, coinsAnchor, "CoinsText", {16.0f * PX, 0.0f});
    auto& coinsText = coins.AddComponent<WorldText>();
    coinsText.height = 52.0f * PX;
    coinsText.outline = 4.0f * PX;
    coinsText.color = engine::Color::FromBytes(0xFF, 0xD9, 0x3D);
    coinsText.alpha = 0.0f;
    coinsText.sortingOrder = order::POPUP;
    canvas.coinsText = engine::Handle<WorldText>(&coinsText);
    // A child of the text, so it moves and scales with it. Its centre ends up 16 - 56 = -40 px
    // from the anchor, to the left of the number.
    SceneObject& coinIcon = Child(scene, coins, "CoinIcon", {-56.0f * PX, 0.0f});
    coinIcon.GetTransform().SetLocalScale({0.3f, 0.3f, 1.0f});
    auto& icon = AddSprite(coinIcon, MatchArt::Of(scene).Sprite("icon_coin"), order::POPUP);
    // The icon is a renderer of its own that the text's alpha does not reach, so it needs its own
    // zero here and must be faded along with the text.
    icon.color.a = 0.0f;
    canvas.coinsIcon = engine::Handle<engine::SpriteRenderer>(&icon);
    piece.SetCanvas(canvas);
    return root;
}

// What varies between enemy graphics. The defaults describe an ordinary one-cell enemy, so `{}` in
// the table of graphics is enough for one.
struct GraphicKind {
    // In cells; it widens the collider and picks the larger shield and the bomb's place.
    int width = 1;
    bool tinted = true;
    bool faces = true;
    bool wings = false;
};

// An enemy graphic: a tinted body, a face animated through "Idle", "Hit" and "Laugh", the box
// bullets hit, a shield part underneath and a bomb part on the shoulder.
SceneObject& MakeEnemyGraphic(Scene& scene, Transform* parent, const std::string& name,
                              GraphicKind kind) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject(name, parent);
    // Whole extra cells plus one inset cell: 208 px for width 1, 220 + 208 = 428 px for width 2,
    // so the gap to the neighbours stays the same.
    const float width = CELL * static_cast<float>(kind.width - 1) + PIECE_COLLIDER;
    root.AddComponent<phys::BoxCollider>().SetSize({width, PIECE_COLLIDER});

    SceneObject& body = Child(scene, root, "Body");
    auto& bodyRenderer = AddSprite(body, art.Sprite(name), order::PIECE_BODY);
    // Untinted kinds get no TintedParts component at all, so code that looks for one must cope
    // with its absence.
    if (kind.tinted) {
        auto& tinted = root.AddComponent<TintedParts>();
        tinted.Renderers.push_back(engine::Handle<engine::SpriteRenderer>(&bodyRenderer));
    }
    SceneObject& face = Child(scene, root, "Face");
    // No sprite of its own: the face shows what its animator sets, and stays empty for kinds
    // without faces.
    auto& faceRenderer = AddSprite(face, nullptr, order::PIECE_FACE);
    auto& animator = face.AddComponent<SpriteAnimator>();
    animator.target = engine::Handle<engine::SpriteRenderer>(&faceRenderer);
    // Art names are put together from the graphic and the state, such as "piece_boss_1_face_hit".
    // For kinds without faces, or without images, the list is empty but the state is still added,
    // so asking for it by name keeps working.
    auto faceFrames = [&](const char* state) {
        std::vector<engine::SpritePtr> frames;
        if (kind.faces && art.HasImages())
            frames.push_back(art.Sprite(name + "_face_" + state));
        return frames;
    };
    animator.AddState({Piece::ANIM_STATE_IDLE, faceFrames("idle"), 1.0f, true, {}, 0.0f});
    // One frame at 1 / 0.35 fps lasts 0.35 s, then the face returns to Idle. The closing 0.35
    // keeps that length when there is no frame; Laugh does the same with 0.6 s.
    animator.AddState({Piece::ANIM_STATE_HIT, faceFrames("hit"), 1.0f / 0.35f, false,
                       Piece::ANIM_STATE_IDLE, 0.35f});
    animator.AddState({Piece::ANIM_STATE_LAUGH, faceFrames("laugh"), 1.0f / 0.6f, false,
                       Piece::ANIM_STATE_IDLE, 0.6f});
    // FlyingEnemyBehaviour::Play passes over animators that lack the state, so without this entry
    // a face caught in another state would not change on take-off.
    if (kind.wings)  // the flying behaviour plays "Fly" and "Idle" on the graphic's animator
        animator.AddState({"Fly", faceFrames("idle"), 1.0f, true, {}, 0.0f});

    // After the face: the piece takes the first animator of its graphic for its reactions.
    if (kind.wings) {
        SceneObject& wings = Child(scene, root, "Wings");
        // One step below the body, so the wings show from behind it.
        auto& w = AddSprite(wings, art.Sprite("piece_flying_wings_up"), order::PIECE_BODY - 1);
        auto& flap = wings.AddComponent<SpriteAnimator>();
        flap.target = engine::Handle<engine::SpriteRenderer>(&w);
        std::vector<engine::SpritePtr> beats;
        if (art.HasImages())
            beats = {art.Sprite("piece_flying_wings_up"), art.Sprite("piece_flying_wings_down")};
        // Two pictures make one wing beat: half a second when idle at 4 fps, a quarter when flying
        // at 8 fps.
        flap.AddState({"Idle", beats, 4.0f, true, {}, 0.0f});
        flap.AddState({"Fly", beats, 8.0f, true, {}, 0.0f});
    }

    // Shield: under the piece, facing the player; bullets bounce off it.
    auto& shieldPart = root.AddComponent<EnemyShield>();
    SceneObject& shield = Child(scene, root, "Shield", {0.0f, -96.0f * PX});
    // A layer of its own sets a contact with the shield apart from one with the piece itself.
    shield.SetLayer(Layers::Shield);
    AddSprite(shield, art.Sprite(kind.width > 1 ? "enemy_shield_boss" : "enemy_shield"),
              order::PIECE_PART);
    // 16 px wider than the body's collider on each side: 240 against 208, or 460 against 428 for
    // two cells.
    const float shieldWidth = (kind.width > 1 ? 460.0f : 240.0f) * PX;
    auto& shieldBox = shield.AddComponent<phys::BoxCollider>();
    shieldBox.SetSize({shieldWidth, 60.0f * PX});
    // The box is centred at -96 - 15 = -111 px and reaches down to -141, while the body's collider
    // ends at -104. A bullet coming straight up therefore meets the shield first.
    shieldBox.SetOffset({0.0f, -15.0f * PX});
    // The graphic carries both a shield and a bomb object whatever its kind; the EnemyShield and
    // EnemyBomb components on the root hold the handles to them.
    shieldPart.Shield = shield.GetHandle();

    // Bomb: on the upper right shoulder, its fuse sparking.
    auto& bombPart = root.AddComponent<EnemyBomb>();
    // Further out on a two-cell body, to stay near its right shoulder.
    const float bombX = (kind.width > 1 ? 180.0f : 70.0f) * PX;
    SceneObject& bomb = Child(scene, root, "Bomb", {bombX, 70.0f * PX});
    auto& bombRenderer = AddSprite(bomb, art.Sprite("enemy_bomb"), order::PIECE_PART);
    auto& fuse = bomb.AddComponent<SpriteAnimator>();
    fuse.target = engine::Handle<engine::SpriteRenderer>(&bombRenderer);
    SpriteAnimator::State spark{"Idle", {}, 6.0f, true, {}, 0.0f};
    if (art.HasImages())
        spark.frames = {art.Sprite("enemy_bomb"), art.Sprite("enemy_bomb_lit")};
    fuse.AddState(spark);
    bombPart.Bomb = bomb.GetHandle();
    // Stored as a name and looked up later, which is why it may be set here although the explosion
    // template is registered separately.
    bomb.AddComponent<Bomb>().explosionTemplate = EnemyKindTemplateNames::BOMB_EXPLOSION;
    return root;
}

// --- Bullets

void AddModifiers(SceneObject& obj, const Model::Gameplay::BulletTemplate& tmpl) {
    using namespace Model::Gameplay;
    for (const auto& m : tmpl.modifiers) {
        if (!m)
            continue;
        // The casts below are unchecked, so Kind() must agree with the modifier's real type. A new
        // modifier needs its own case here, or its bullets are built without it.
        switch (m->Kind()) {
            case BulletModifierKind::Backstab:
                obj.AddComponent<Backstab>().ExtraDamageMultiplier =
                    static_cast<const BackstabModifier&>(*m).ExtraDamageMultiplier;
                break;
            case BulletModifierKind::PoisonBullets: {
                const auto& p = static_cast<const PoisonBulletsModifier&>(*m);
                auto& c = obj.AddComponent<PoisonBullets>();
                c.PoisonDamageMultiplier = p.PoisonDamageMultiplier;
                c.PoisonGfxTemplate = p.PoisonGfxTemplate;
                break;
            }
            case BulletModifierKind::RaiseDamageOnBounce:
                obj.AddComponent<RaiseDamageOnBounce>().DamageIncreasePerBounce =
                    static_cast<const RaiseDamageOnBounceModifier&>(*m).DamageIncreasePerBounce;
                break;
            case BulletModifierKind::SniperBullet:
                obj.AddComponent<SniperBullet>().PierceDamageMultiplier =
                    static_cast<const SniperBulletModifier&>(*m).PierceDamageMultiplier;
                break;
            case BulletModifierKind::SpreadBullets: {
                const auto& s = static_cast<const SpreadBulletsModifier&>(*m);
                // Holds the spawned bullet's template name, empty when none is set.
                // CollectBulletTemplates follows the same link, so that the name is registered
                // too.
                obj.AddComponent<SpreadBullets>().BulletTemplate =
                    s.BulletTemplate ? s.BulletTemplate->name : std::string();
                break;
            }
        }
    }
}

// Builds one bullet from its config entry: a circle that collides, two sprites scaled to fit it,
// the Bullet component and then one component for each modifier of a handled kind.
SceneObject& MakeBullet(Scene& scene, Transform* parent,
                        const Model::Gameplay::BulletTemplate& tmpl) {
    MatchArt& art = MatchArt::Of(scene);
    SceneObject& root = scene.CreateObject(tmpl.name, parent);
    root.SetLayer(Layers::Bullet);
    auto& body = root.AddComponent<phys::ProjectileBody>();
    // Keeps the bullet on a straight line whatever gravity the physics world has.
    body.SetGravityScale(0.0f);
    auto& circle = root.AddComponent<phys::CircleCollider>();
    circle.SetRadius(tmpl.radius);
    circle.SetMaterial({1.0f, 0.0f});
    SceneObject& glow = Child(scene, root, "Glow");
    // Glow art is 120 px for a 44 px bullet; scaled with the bullet's own size.
    const float scale = tmpl.radius / 0.12f;
    // Radius 0.12 gives scale 1, radius 0.18 gives 1.5. The scale goes on the two sprite children
    // and not on the root, where it would also affect the collider that already has its real
    // radius.
    glow.GetTransform().SetLocalScale({scale, scale, 1.0f});
    auto& glowRenderer = AddSprite(glow, art.Sprite(tmpl.glowSprite), order::BULLET_GLOW);
    SceneObject& sprite = Child(scene, root, "Body");
    sprite.GetTransform().SetLocalScale({scale, scale, 1.0f});
    auto& bodyRenderer = AddSprite(sprite, art.Sprite(tmpl.sprite), order::BULLET_BODY);
    auto& bullet = root.AddComponent<Bullet>();
    bullet.disableDamage = tmpl.disableDamage;
    bullet.SetRenderers(&bodyRenderer, &glowRenderer);
    // Added after Bullet, so the bullet is already on the object when the modifiers join it.
    AddModifiers(root, tmpl);
    return root;
}

// Walks from one bullet template through its spread modifiers and appends each new one to `out`.
// `seen` is shared across calls, so a template used by several guns is collected once.
void CollectBulletTemplates(
    const Model::Gameplay::Asset<Model::Gameplay::BulletTemplate>& tmpl,
    std::vector<Model::Gameplay::Asset<Model::Gameplay::BulletTemplate>>& out,
    std::set<std::string>& seen) {
    // Templates are told apart by name alone: of two that share a name, the first one met is kept.
    if (!tmpl || seen.count(tmpl->name))
        return;
    // Marked before the recursion, so a spread bullet that leads back to itself ends here instead
    // of recursing forever.
    seen.insert(tmpl->name);
    out.push_back(tmpl);
    if (auto* spread = tmpl->Find<Model::Gameplay::SpreadBulletsModifier>())
        CollectBulletTemplates(spread->BulletTemplate, out, seen);
}

// --- Aim line

SceneObject& MakeAimLine(Scene& scene, Transform* parent) {
    SceneObject& root = scene.CreateObject(TemplateNames::AIM_LINE, parent);
    auto& line = root.AddComponent<engine::LineRenderer>();
    line.sortingOrder = order::AIM;
    // The line fades along its length, from 0.95 opacity at the start to 0.55 at the far end.
    line.startColor = engine::Color{1.0f, 1.0f, 1.0f, 0.95f};
    line.endColor = engine::Color{1.0f, 1.0f, 1.0f, 0.55f};
    // A child of the line's object, so both are switched on and off and destroyed together. The
    // controller below receives handles to the line and to this marker.
    SceneObject& marker = scene.CreateObject("ContactPoint", &root.GetTransform());
    marker.GetTransform().SetLocalScale({0.45f, 0.45f, 1.0f});
    auto& markerRenderer = AddSprite(marker, MatchArt::Of(scene).Sprite("aim_contact"), order::AIM,
                                     engine::Color{1.0f, 1.0f, 1.0f, 0.9f});
    auto& indicator = root.AddComponent<GunIndicatorController>();
    indicator.lineRenderer = engine::Handle<engine::LineRenderer>(&line);
    indicator.contactPoint = engine::Handle<engine::SpriteRenderer>(&markerRenderer);
    return root;
}

// --- Characters

SceneObject& MakeCharacter(Scene& scene, Transform* parent, const std::string& prefix) {
    MatchArt& art = MatchArt::Of(scene);
    // The pivot lies 12 px above the bottom edge of the 400 px art, so the object's position is
    // where the feet stand. The frames share it, or the figure would jump between states.
    const Vector2 feet{0.5f, 12.0f / 400.0f};
    SceneObject& root = scene.CreateObject(prefix, parent);
    SceneObject& figure = Child(scene, root, "Figure");
    auto& renderer = AddSprite(figure, art.Sprite(prefix + "_idle_0", feet), order::CHARACTER);
    auto& animator = figure.AddComponent<SpriteAnimator>();
    animator.target = engine::Handle<engine::SpriteRenderer>(&renderer);
    // Gives an empty list without images; the states are still added and keep their names.
    auto frames = [&](std::initializer_list<const char*> names) {
        std::vector<engine::SpritePtr> out;
        if (!art.HasImages())
            return out;
        for (const char* n : names)
            out.push_back(art.Sprite(prefix + "_" + n, feet));
        return out;
    };
    animator.AddState({"Idle", frames({"idle_0", "idle_1"}), 2.0f, true, {}, 0.0f});
    // A single frame held for 0.12 s, after which the figure falls back to Idle by itself.
    animator.AddState({"Shooting", frames({"shooting"}), 1.0f / 0.12f, false, "Idle", 0.12f});
    animator.AddState({"Moving", frames({"moving_0", "moving_1"}), 8.0f, true, {}, 0.0f});
    animator.AddState({"Victory", frames({"victory"}), 1.0f, true, {}, 0.0f});

    // The gun in the hand: grip anchor 76 px right of the feet, 138 px up (138 while idle).
    const Vector2 grip{0.5f, (220.0f - 176.0f) / 220.0f};
    SceneObject& off = Child(scene, figure, "WeaponOff", {76.0f * PX, 138.0f * PX});
    off.GetTransform().SetLocalScale({0.9f, 0.9f, 1.0f});
    // Both weapon renderers start without a sprite; the figure has no gun in hand until one is
    // assigned.
    auto& offRenderer = AddSprite(off, nullptr, order::WEAPON);
    // The raised gun sits 12 px higher than the lowered one.
    SceneObject& on = Child(scene, figure, "WeaponOn", {76.0f * PX, 150.0f * PX});
    on.GetTransform().SetLocalScale({0.9f, 0.9f, 1.0f});
    auto& onRenderer = AddSprite(on, nullptr, order::WEAPON);
    (void)grip;
    // Ties the two weapon renderers to the figure's animator. It sits on the figure, next to that
    // animator.
    auto& swap = figure.AddComponent<WeaponSwap>();
    swap.animator = engine::Handle<SpriteAnimator>(&animator);
    swap.off = engine::Handle<engine::SpriteRenderer>(&offRenderer);
    swap.on = engine::Handle<engine::SpriteRenderer>(&onRenderer);
    return root;
}

// --- Materials

void RegisterMaterials(MatchMaterials& materials) {
    using engine::BlendMode;
    using engine::Color;
    using engine::MakeMaterial;
    // The names are the keys by which materials are looked up, so renaming one here means changing
    // the data that refers to it.
    materials.Register(MakeMaterial("bullet_white", Color::White()));
    materials.Register(MakeMaterial("bullet_yellow", Color::FromBytes(0xFF, 0xE6, 0x6B)));
    materials.Register(MakeMaterial("bullet_orange", Color::FromBytes(0xFF, 0xA5, 0x4A)));
    materials.Register(MakeMaterial("bullet_red", Color::FromBytes(0xFF, 0x6B, 0x6B)));
    materials.Register(MakeMaterial("bullet_magenta", Color::FromBytes(0xF2, 0x7B, 0xF0)));
    materials.Register(MakeMaterial("bullet_cyan", Color::FromBytes(0x6B, 0xF0, 0xFF)));
    // The glows are additive: they brighten what lies behind them, and the alpha byte sets how
    // strongly, here 0xB0 or about 69 percent.
    materials.Register(
        MakeMaterial("glow_soft", Color::FromBytes(0xFF, 0xFF, 0xFF, 0xB0), BlendMode::Additive));
    materials.Register(
        MakeMaterial("glow_bright", Color::FromBytes(0xFF, 0xF2, 0xA0, 0xE0), BlendMode::Additive));
    materials.Register(
        MakeMaterial("glow_flame", Color::FromBytes(0xFF, 0x9A, 0x40, 0xF0), BlendMode::Additive));
    materials.Register(
        MakeMaterial("glow_plasma", Color::FromBytes(0x9A, 0x7B, 0xFF, 0xF0), BlendMode::Additive));
}

}  // namespace

// Has to run before anything instantiates a match template; BuildBoardScene already does so for
// the next-position marker. The recipes are only stored here, and no object is created yet.
void RegisterMatchTemplates(Scene& scene, const Model::GameConfig& config) {
    ObjectTemplates& templates = ObjectTemplates::Of(scene);
    RegisterMaterials(MatchMaterials::Of(scene));

    templates.Register(TemplateNames::PIECE,
                       [](Scene& s, Transform* p) -> SceneObject& { return MakePiece(s, p); });

    const struct {
        // Serves both as the template's name and as the name of its body art, and it is the prefix
        // of the face art.
        const char* name;
        GraphicKind kind;
    } graphics[] = {
        {"piece_normal_1", {}},
        {"piece_normal_2", {}},
        {"piece_normal_3", {}},
        {"piece_tough_1", {}},
        {"piece_tough_2", {}},
        {"piece_tough_3", {}},
        {"piece_boss_1", {2, true, true, false}},
        {"piece_boss_2", {2, true, true, false}},
        {"piece_boss_3", {2, true, true, false}},
        {"piece_flying", {1, true, true, true}},
        {"piece_flying_2", {1, true, true, true}},
        {"piece_flying_3", {1, true, true, true}},
        {"piece_target", {1, false, false, false}},
        {"piece_backup_box", {1, false, false, false}},
    };
    for (const auto& g : graphics) {
        // Copied for the closure, which runs long after this local table is gone.
        const std::string name = g.name;
        const GraphicKind kind = g.kind;
        templates.Register(name, [name, kind](Scene& s, Transform* p) -> SceneObject& {
            return MakeEnemyGraphic(s, p, name, kind);
        });
    }

    std::vector<Model::Gameplay::Asset<Model::Gameplay::BulletTemplate>> bullets;
    // Shared by the guns in the loop below, so bullets common to several of them are registered
    // once.
    std::set<std::string> seen;
    for (const auto& gun : config.Guns) {
        if (!gun)
            continue;
        for (const auto& b : gun->bullets)
            CollectBulletTemplates(b.bulletTemplate, bullets, seen);
    }
    for (const auto& tmpl : bullets) {
        // Captures the asset handle by value, as MakeBullet reads the template again at each
        // instantiation.
        templates.Register(tmpl->name, [tmpl](Scene& s, Transform* p) -> SceneObject& {
            return MakeBullet(s, p, *tmpl);
        });
    }

    templates.Register(TemplateNames::AIM_LINE,
                       [](Scene& s, Transform* p) -> SceneObject& { return MakeAimLine(s, p); });

    for (const auto& character : config.Characters) {
        // A character without an in-game template has no name to register under and is skipped.
        if (!character || character->ingameTemplate.empty())
            continue;
        const std::string prefix = character->ingameTemplate;
        templates.Register(prefix, [prefix](Scene& s, Transform* p) -> SceneObject& {
            return MakeCharacter(s, p, prefix);
        });
    }

    templates.Register("fx_muzzle_flash", [](Scene& s, Transform* p) -> SceneObject& {
        // The pivot is at the bottom centre, so the flash extends upwards from the point where it
        // is placed.
        SceneObject& fx = MakeEffect(s, p, "fx_muzzle_flash", 20.0f, {0.5f, 0.0f});
        fx.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
        return fx;
    });
    templates.Register(TemplateNames::HIT_EFFECT, [](Scene& s, Transform* p) -> SceneObject& {
        SceneObject& fx = MakeEffect(s, p, "fx_hit_spark", 20.0f);
        fx.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});
        return fx;
    });
    templates.Register("fx_burst", [](Scene& s, Transform* p) -> SceneObject& {
        return MakeEffect(s, p, "fx_burst", 15.0f);
    });
    templates.Register("fx_pop", [](Scene& s, Transform* p) -> SceneObject& {
        return MakeEffect(s, p, "fx_pop", 15.0f);
    });
    templates.Register("fx_explosion", [](Scene& s, Transform* p) -> SceneObject& {
        return MakeEffect(s, p, "fx_explosion", 12.0f);
    });
    templates.Register(EnemyKindTemplateNames::BLAST_ART,
                       [](Scene& s, Transform* p) -> SceneObject& {
                           // The picture of the blast alone. RegisterEnemyKindTemplates builds the
                           // real explosion on top of it, adding the trigger, the damage component
                           // and the sound.
                           return MakeEffect(s, p, EnemyKindTemplateNames::BLAST_ART, 14.0f);
                       });
    templates.Register(TemplateNames::WALL_HIT, [](Scene& s, Transform* p) -> SceneObject& {
        // The pivot is 20 / 160 = 0.125 of the height, so a small part of the debris art reaches
        // below the point of impact.
        return MakeEffect(s, p, "fx_wall_hit", 12.0f, {0.5f, 20.0f / 160.0f});
    });
    templates.Register("status_poisoned", [](Scene& s, Transform* p) -> SceneObject& {
        // Loops, so unlike the effects above it does not hide itself and stays until it is
        // removed.
        SceneObject& fx = MakeEffect(s, p, "status_poisoned", 4.0f, {0.5f, 0.5f}, true);
        // MakeEffect draws at the general effect order; a status belongs to its piece, so the
        // order is replaced.
        if (auto* r = fx.GetComponent<engine::SpriteRenderer>())
            r->sortingOrder = order::PIECE_STATUS;
        return fx;
    });
    templates.Register(TemplateNames::NEXT_POSITION, [](Scene& s, Transform* p) -> SceneObject& {
        SceneObject& marker = s.CreateObject(TemplateNames::NEXT_POSITION, p);
        SceneObject& sprite = Child(s, marker, "Sprite");
        auto& r = AddSprite(sprite, MatchArt::Of(s).Sprite("next_position_marker"), order::MARKER);
        auto& animator = sprite.AddComponent<SpriteAnimator>();
        animator.target = engine::Handle<engine::SpriteRenderer>(&r);
        // A state without frames that still lasts 0.3 s: it gives the appearance its timing while
        // the sprite stays the same.
        animator.AddState({"Appear", {}, 1.0f, false, {}, 0.3f});
        marker.AddComponent<NextPositionMarker>();
        return marker;
    });
    (void)order::BOARD;
    // Must stay last: it decorates the flying and target graphics registered above, and its
    // explosion instantiates the blast art.
    RegisterEnemyKindTemplates(scene);
}

}  // namespace Ombrel::Gameplay
