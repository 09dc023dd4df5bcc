// piece.h -- one enemy on the board: its cell, health, reactions to damage, its step toward the
// player and its death. The match creates pieces from wave cells and listens to their events.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "gameplay/common/event.h"
#include "gameplay/common/world_bar.h"
#include "gameplay/common/world_text.h"
#include "model/gameplay/enemy.h"

namespace Ombrel::Gameplay {

class Board;
class Bullet;
class SpriteAnimator;

// The piece's small canvas: health display and popups. Any part may be missing.
struct PieceCanvas {
    engine::Handle<engine::SceneObject> root;
    engine::Handle<engine::SceneObject> healthBar;
    engine::Handle<WorldText> hpText;
    engine::Handle<WorldBar> hpProgress;
    engine::Handle<WorldText> damageText;
    engine::Handle<WorldText> coinsText;
    engine::Handle<engine::SpriteRenderer> coinsIcon;  // faded with the coins text
};

class Piece final : public engine::Component {
public:
    static constexpr float DURATION_MOVEMENT = 0.5f;  // seconds a step takes
    static constexpr float DURATION_DIE = 1.0f;       // seconds between death and removal
    inline static const std::string ANIM_STATE_HIT = "Hit";
    inline static const std::string ANIM_STATE_LAUGH = "Laugh";
    inline static const std::string ANIM_STATE_IDLE = "Idle";

    bool isBoss = false;

    // Bullet pointers are only valid during the call.
    Event<Piece&, Bullet*, engine::Vector3> OnPieceAttacked;
    Event<Piece&> OnPieceDamaged;
    Event<Piece&> OnPieceReachedWall;
    Event<Piece&> OnBulletBouncedOnShield;
    Event<Piece&> OnAdvance;

    void SetCanvas(const PieceCanvas& canvas) { _canvas = canvas; }

    void Initialize(const Model::Gameplay::EnemySpawn& enemyData, int stage, int row, int col,
                    Board& board);
    void Advance();
    void Damage(int dmg);
    bool DamageWith(Bullet* bullet, int dmg, engine::Vector3 pointOfImpact);
    void BulletBouncedOnShield();
    void LayoutGoldReward(int reward);
    // Seconds after which the caller destroys the piece (always DURATION_DIE).
    float Die();

    engine::SceneObject* EnemyGraphic() const { return _enemyAsset.Get(); }
    // The health display and the popups (null when the template has none).
    engine::SceneObject* CanvasRoot() const { return _canvas.root.Get(); }
    const Model::Gameplay::EnemySpawn& EnemyData() const { return _enemyData; }
    int MaxHealth() const { return _startingHealth; }
    int GoldReward() const;
    int Row() const { return _row; }
    int Column() const { return _column; }
    int Stage() const { return _stage; }
    bool IsExploding() const { return _isExploding; }
    engine::Color TintColor() const { return _tintColor; }
    int Health() const { return _health; }
    // Refreshes the health display without animation; raises nothing.
    void SetHealth(int health);
    int DamageStrength() const { return _damageStrength; }
    void SetDamageStrength(int strength) { _damageStrength = strength; }
    bool IsAlive() const { return _health > 0; }
    // Which of the enemy's graphic templates a stage uses, n = CycleGraphicsEveryNStages.
    static int GraphicIndex(int stage, int n, int templateCount);

    void Start() override;

private:
    engine::Vector3 GetPosition() const;
    void LayoutHealth(bool animate);
    void PlayDamagePopup(int dmg);

    PieceCanvas _canvas;
    engine::Handle<SpriteAnimator> _animator;
    Model::Gameplay::EnemySpawn _enemyData;
    int _health = 0;
    int _stage = 0;
    int _column = 0;
    int _row = 0;
    engine::Handle<Board> _board;
    engine::Handle<engine::SceneObject> _enemyAsset;
    int _damageStrength = 0;
    int _startingHealth = 0;
    int _lastReward = 0;
    std::string _explosionTemplate;
    bool _isExploding = false;
    engine::Color _tintColor = engine::Color::White();
    // The running tweens of each part, completed and stopped through their handles (a search
    // by target walks every tween of the scene: too slow for a board under fire).
    engine::Tween _graphicTween;
    engine::Tween _damageTweens[3];
    engine::Tween _hpPunch;
    engine::Tween _fillTween;
    engine::Tween _coinsTweens[2];
};

}  // namespace Ombrel::Gameplay
