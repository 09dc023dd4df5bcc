// flying_enemy_behaviour.h -- a flying enemy: its piece stands on the board from the start, but
// the enemy shows up (and can be hit) only after a step or two, flying in from the left; three
// steps later it flies off to the right and the piece steps on, unseen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::Gameplay {

class Piece;
class SpriteAnimator;

class FlyingEnemyBehaviour final : public engine::Component {
public:
    static constexpr float FLY_TIME = 1.4f;
    inline static const std::string ANIM_STATE_FLY = "Fly";
    inline static const std::string ANIM_STATE_IDLE = "Idle";

    int stepsBeforeAppearing = 0;  // drawn in [0, 3) when created
    int stepsToLeave = 3;
    bool spawned = false;
    // Played as it flies in and as it flies off.
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> flySfx;

    void Awake() override;
    void OnDestroy() override;

    // On the board, in sight and within the bullets' reach (arrived, not gone).
    bool IsPresent() const;
    bool IsFlying() const { return _flight.IsActive(); }

private:
    void HandleAdvance();
    void FlyIn();
    void FlyOut();
    void Play(const std::string& state);
    void SetCanvasShown(bool shown);
    void LiftWhileFlying(bool lifted);

    engine::Handle<Piece> _piece;
    // Every animator of the graphic that knows the state plays it (face and wings).
    std::vector<engine::Handle<SpriteAnimator>> _animators;
    engine::Handle<engine::SceneObject> _pieceCanvas;
    engine::Subscription _advanced;
    engine::Tween _flight;
    bool _left = false;
    bool _lifted = false;
};

}  // namespace Ombrel::Gameplay
