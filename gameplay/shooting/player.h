// player.h -- the shooter at the bottom of the board: reads the pointer, shows one aim line per
// bullet of the gun, fires the volley and walks to its next place between turns.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "gameplay/common/event.h"
#include "gameplay/shooting/aim_path.h"
#include "model/gameplay/bullet_generator.h"
#include "model/gameplay/bullets_display_config.h"
#include "model/gameplay/character.h"
#include "model/gameplay/gun.h"

namespace Ombrel::Gameplay {

class Board;
class GunIndicatorController;
class SpriteAnimator;

class Player final : public engine::Component, public Model::Gameplay::IBulletGenerator {
public:
    static constexpr float MIN_ANGLE = 15.0f;           // degrees
    static constexpr float MAX_DISTANCE_TO_AIM = 0.1f;  // world units below the shooter
    inline static const std::string ANIM_STATE_IDLE = "Idle";
    inline static const std::string ANIM_STATE_SHOOT = "Shooting";
    inline static const std::string ANIM_STATE_MOVING = "Moving";

    // Object template of one aim line (a GunIndicatorController).
    std::string _gunControllerTemplate = "aim_line";
    engine::Handle<Board> board;
    // Where the character graphic stands relative to the muzzle (the shooter's position): its
    // feet on the floor, the gun in its hand right over the muzzle.
    engine::Vector2 characterOffset{-0.38f, -1.35f};

    Event<> OnStartedShooting;
    Event<> OnFiredGun;

    void InitializeCharacter(const Model::Gameplay::Character& character);
    void InitializeGun(Model::Gameplay::Asset<Model::Gameplay::Gun> gun, int power, int shots,
                       BulletMaterials bulletMaterial, bool sight);

    // Once per frame while input is allowed; the pointer goes through the main camera.
    void UpdateInput(const engine::Input& input);
    // The same with a pointer already in world coordinates (scripted input, tests).
    void UpdateInputWorld(bool wentDown, bool held, bool released, engine::Vector2 worldPoint);
    void CancelAim();
    // Seconds the walk takes (|dx| x 0.3); 0 when already there.
    float MoveTo(float x);
    void StopShooting();
    bool IsShooting() const { return _shooting; }
    // A press is being dragged into an aim.
    bool IsAiming() const { return _dragging; }
    void DEBUG_SetStats(int power, int shots);

    // Validates an aim point and, when valid, makes it the shoot direction.
    bool IsValidAim(engine::Vector2 point);
    engine::Vector2 ShootDirection() const { return _shootDirection; }
    // Aims at `point` and fires as a release there would; false when the aim is not valid.
    bool ShootAt(engine::Vector2 point);
    // The preview of every aim line for a shoot direction (empty paths for lines whose own
    // direction is out of the allowed cone), without touching the lines.
    std::vector<AimPath> PreviewPaths(engine::Vector2 direction) const;
    const std::vector<engine::Handle<GunIndicatorController>>& Indicators() const {
        return _indicators;
    }
    const Model::Gameplay::Gun* CurrentGun() const { return _gun.get(); }
    int Power() const { return _power; }
    int Shots() const { return _shots; }
    engine::SceneObject* CharacterGraphic() const { return _characterObject.Get(); }

    // IBulletGenerator
    void StartShooting(const std::string& muzzleVfx) override;
    void FiredShot() override;
    Model::Gameplay::IBulletBody* GenerateBullet(const Model::Gameplay::Gun& gun,
                                                 int bulletIndex) override;

    void OnDestroy() override;

private:
    engine::Vector2 Position2D() const;
    void StartDragging();
    void UpdateAim(engine::Vector2 point);
    void EndDraggingAim(bool shoot);
    void Shoot(engine::Vector2 direction);
    void PlayAnimation(const std::string& state);

    Model::Gameplay::Asset<Model::Gameplay::Gun> _gun;
    int _power = 0;
    int _shots = 0;
    BulletMaterials _bulletMaterial;
    engine::Handle<engine::SpriteRenderer> _gunSpriteOff;
    engine::Handle<engine::SpriteRenderer> _gunSpriteOn;
    bool _dragging = false;
    bool _shooting = false;
    engine::Vector2 _shootDirection{0.0f, 1.0f};
    std::vector<engine::Handle<GunIndicatorController>> _indicators;
    engine::RoutineHandle _shootingRoutine;
    const Model::Gameplay::Character* _character = nullptr;
    engine::Handle<SpriteAnimator> _animator;
    engine::Handle<engine::SceneObject> _characterObject;
};

}  // namespace Ombrel::Gameplay
