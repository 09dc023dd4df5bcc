// enemy_kind_templates.cpp -- recipes of the enemy kinds' parts.
#include "gameplay/look/enemy_kind_templates.h"

#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/enemies/flying_enemy_behaviour.h"
#include "gameplay/enemies/target_behaviour.h"
#include "gameplay/status_effects/enemy_bomb_explosion.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::Gameplay {

namespace {

constexpr float PX = 1.0f / ART_PIXELS_PER_UNIT;
// The blast reaches the eight cells around the bomb (their nearest corners are 164 px away)
// and no further (the next ring starts 336 px away).
constexpr float BLAST_RADIUS = 210.0f * PX;
constexpr int TARGET_HIT_SPRITES = 3;

const char* const FLYER_GRAPHICS[] = {"piece_flying", "piece_flying_2", "piece_flying_3"};

// Plays its sound when the effect starts.
class EffectSound final : public engine::Component {
public:
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> sfx;
    void Start() override { MatchFeedback::Of(GetScene()).PlaySfx(sfx); }
};

// A sound of one synthesised clip of the same name, a little varied each time.
Model::Gameplay::Asset<Model::Gameplay::AudioEvent> ClipSound(const char* clip, float volume) {
    auto event = std::make_shared<Model::Gameplay::SimpleAudioEvent>();
    event->name = clip;
    event->clips = {clip};
    event->volume = {volume * 0.9f, volume};
    event->pitch = {0.92f, 1.08f};
    return event;
}

}  // namespace

void RegisterEnemyKindTemplates(engine::Scene& scene) {
    ObjectTemplates& templates = ObjectTemplates::Of(scene);

    const auto whoosh = ClipSound(EnemyKindTemplateNames::FLYER_SFX, 0.8f);
    for (const char* name : FLYER_GRAPHICS) {
        // Last: it hides the finished graphic until the enemy arrives.
        templates.Decorate(name, [whoosh](engine::Scene&, engine::SceneObject& graphic) {
            graphic.AddComponent<FlyingEnemyBehaviour>().flySfx = whoosh;
        });
    }

    templates.Decorate(
        EnemyKindTemplateNames::TARGET, [](engine::Scene& s, engine::SceneObject& graphic) {
            MatchArt& art = MatchArt::Of(s);
            // Set up asleep: it lays itself out when it wakes.
            graphic.SetActive(false);
            auto& target = graphic.AddComponent<TargetBehaviour>();
            if (engine::Transform* body = graphic.GetTransform().Find("Body"))
                target.targetSprite = engine::Handle<engine::SpriteRenderer>(
                    body->GetObject().GetComponent<engine::SpriteRenderer>());
            // Headless runs keep the entries (without images) so the count holds.
            for (int hits = 1; hits <= TARGET_HIT_SPRITES; ++hits)
                target.healthSprites.push_back(art.Sprite(
                    std::string(EnemyKindTemplateNames::TARGET) + "_" + std::to_string(hits)));
            graphic.SetActive(true);
        });

    const auto sound = ClipSound(EnemyKindTemplateNames::BOMB_EXPLOSION_SFX, 1.0f);
    templates.Register(
        EnemyKindTemplateNames::BOMB_EXPLOSION,
        [sound](engine::Scene& s, engine::Transform* parent) -> engine::SceneObject& {
            engine::SceneObject& fx =
                ObjectTemplates::Of(s).Instantiate(EnemyKindTemplateNames::BLAST_ART, parent);
            auto& trigger = fx.AddComponent<engine::physics::CircleCollider>();
            trigger.SetRadius(BLAST_RADIUS);
            trigger.SetTrigger(true);
            fx.AddComponent<EnemyBombExplosion>();
            fx.AddComponent<EffectSound>().sfx = sound;
            return fx;
        });
}

}  // namespace Ombrel::Gameplay
