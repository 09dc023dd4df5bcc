// piece.cpp -- creation, steps, damage and death of a piece.
#include "gameplay/board/piece.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "gameplay/board/board.h"
#include "gameplay/board/enemy_parts.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/tinted_parts.h"
#include "gameplay/common/match_config.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/sprite_animator.h"

namespace Ombrel::Gameplay {

namespace tw = engine::tween;

namespace {
// The piece's canvas is laid out in reference pixels of the 1440 x 2960 design.
constexpr float CANVAS_UNIT = 1.0f / 200.0f;
constexpr int DEFAULT_CYCLE_GRAPHICS = 5;

std::string GoldText(int reward) {
    std::string text = "+";
    text += std::to_string(reward);
    return text;
}
}  // namespace

// Each run of n stages shares one template, and the runs repeat. With n = 5 and 3 templates,
// stages 0 to 4 give 0, stages 5 to 9 give 1, and stage 15 is back at 0. An empty list gives -1,
// which callers must check before indexing.
int Piece::GraphicIndex(int stage, int n, int templateCount) {
    if (templateCount <= 0)
        return -1;
    // Guards the division below; the template then changes on every stage.
    if (n <= 0)
        n = 1;
    const int cycle = (stage / n) % templateCount;
    // The remainder takes the sign of the dividend: stage -5 with n = 5 and 3 templates gives -1,
    // which becomes 2.
    return cycle < 0 ? cycle + templateCount : cycle;
}

void Piece::Initialize(const Model::Gameplay::EnemySpawn& enemyData, int stage, int row, int col,
                       Board& board) {
    _board = engine::Handle<Board>(&board);
    _enemyData = enemyData;
    _column = col;
    _row = row;
    _stage = stage;
    const Model::Gameplay::Enemy* enemy = enemyData.Type.get();
    _damageStrength = enemy ? enemy->damageStrength : 0;
    _isExploding = enemyData.Exploding;

    // GetPosition reads the board, enemy data, row and column, so all of them must be set before
    // this.
    GetTransform().SetPosition(GetPosition());

    // The starting health is the full mark of the health bar and does not change with later damage
    // or SetHealth.
    _health = _startingHealth = enemy ? enemy->GetHealth(stage) : 0;

    engine::Scene& scene = GetScene();
    const Model::GameConfig* config = MatchConfig::Of(scene).config;
    const int n = config ? config->InGameSettings.CycleGraphicsEveryNStages.Value()
                         : DEFAULT_CYCLE_GRAPHICS;

    // On a repeated Initialize the old graphic goes immediately, so it never stands beside the new
    // one.
    if (auto* old = _enemyAsset.Get())
        engine::DestroyImmediate(old);
    _enemyAsset = {};
    if (enemy) {
        const int index = GraphicIndex(stage, n, static_cast<int>(enemy->templates.size()));
        if (index >= 0) {
            engine::SceneObject& graphic = ObjectTemplates::Of(scene).Instantiate(
                enemy->templates[static_cast<std::size_t>(index)], &GetTransform());
            graphic.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            _enemyAsset = graphic.GetHandle();
        }
        // Explosions cycle by their own list length, so they can run out of step with the
        // graphics: at stage 10 with n = 5, 3 graphics give index 2 while 2 explosions give index
        // 0.
        const int explosion =
            GraphicIndex(stage, n, static_cast<int>(enemy->explosionTemplates.size()));
        // An empty name makes Die skip the effect.
        _explosionTemplate =
            explosion >= 0 ? enemy->explosionTemplates[static_cast<std::size_t>(explosion)] : "";
    }

    engine::SceneObject* graphic = _enemyAsset.Get();
    if (graphic) {
        // The graphic is on the piece's layer; only the shield keeps its own.
        graphic->SetLayerRecursively(GetObject().Layer());
        // This must follow the recursive layer change above, which would otherwise overwrite the
        // shield's layer.
        if (auto* shield = graphic->GetComponentInChildren<EnemyShield>(true)) {
            if (auto* s = shield->Shield.Get()) {
                s->SetLayerRecursively(Layers::Shield);
                if (!enemyData.Shielded)
                    s->SetActive(false);
            }
        }
        if (auto* bomb = graphic->GetComponentInChildren<EnemyBomb>(true)) {
            if (auto* b = bomb->Bomb.Get(); b && !enemyData.Exploding)
                b->SetActive(false);
        }
        if (auto* tinted = graphic->GetComponentInChildren<TintedParts>(true)) {
            const std::vector<engine::Color>* cycle =
                config ? &config->DisplayConfig.EnemyColorCycle : nullptr;
            if (cycle && !cycle->empty() && enemy) {
                const int len = static_cast<int>(cycle->size());
                // The enemy's offset shifts its place in the cycle: stage 7 with offset 2 and 5
                // colours gives index 4. A negative result is wrapped below.
                int i = (stage + enemy->colorOffset) % len;
                if (i < 0)
                    i += len;
                _tintColor = (*cycle)[static_cast<std::size_t>(i)];
            }
            // Without a usable colour cycle the parts get the tint the piece already had, white on
            // a new one.
            for (auto& r : tinted->Renderers) {
                if (auto* renderer = r.Get())
                    renderer->color = _tintColor;
            }
        }
        if (auto* animator = graphic->GetComponentInChildren<SpriteAnimator>(true))
            _animator = engine::Handle<SpriteAnimator>(animator);
    }
    LayoutHealth(false);
}

void Piece::Start() {
    // Remembers the amount on display, so LayoutGoldReward rewrites the text only for a different
    // one.
    _lastReward = GoldReward();
    if (auto* coins = _canvas.coinsText.Get())
        coins->text = GoldText(_lastReward);
    LayoutHealth(false);
}

int Piece::GoldReward() const {
    return _enemyData.Type ? _enemyData.Type->goldReward.Value() : 0;
}

engine::Vector3 Piece::GetPosition() const {
    const Board* board = _board.Get();
    // Without a board the piece keeps its current place.
    if (!board)
        return GetTransform().Position();
    const int width = _enemyData.Type ? _enemyData.Type->width : 1;
    const int height = _enemyData.Type ? _enemyData.Type->height : 1;
    const engine::Vector2 cell = board->GetTilePosition(_row, _column);
    float x = cell.x;
    // A larger piece is centred over its columns by averaging their centres: width 2 at column 1
    // lands midway between columns 1 and 2. Height does not shift it; y stays that of _row.
    if (width * height != 1 && width > 0) {
        float sum = 0.0f;
        for (int c = _column; c < _column + width; ++c) sum += board->GetTilePosition(_row, c).x;
        x = sum / static_cast<float>(width);
    }
    return {x, cell.y, -static_cast<float>(_row)};
}

// The row changes at once, while the object arrives after DURATION_MOVEMENT, so Row() already
// gives the new cell during the step. OnAdvance and OnPieceReachedWall wait for the landing.
void Piece::Advance() {
    _row += 1;
    const engine::Vector3 target = GetPosition();
    if (auto* graphic = _enemyAsset.Get()) {
        // Finishes a running jump or punch first, so the new jump starts from that tween's end
        // state and not from a pose halfway.
        _graphicTween.Complete();
        _graphicTween = tw::LocalJump(graphic->GetTransform(), {0.0f, 0.0f, 0.0f}, 0.2f, 1,
                                      DURATION_MOVEMENT);
    }
    if (_enemyData.Type)
        MatchFeedback::Of(GetScene()).PlayShake(_enemyData.Type->moveShake);
    // The delay and the random duration add up to DURATION_MOVEMENT, so pieces set off at
    // different moments but land together: a move of 0.2 s waits 0.3 s.
    const float d = engine::Random::Range(0.05f, 0.5f);
    // The callback holds a handle and not this, because the piece may be gone before the move
    // ends.
    engine::Handle<Piece> self(this);
    tw::Move(GetTransform(), target, d)
        .SetDelay(DURATION_MOVEMENT - d)
        .OnComplete([self] {
            Piece* p = self.Get();
            if (!p)
                return;
            p->OnAdvance.Invoke(*p);
            // A listener may have destroyed the piece, so it is looked up again before its members
            // are read.
            p = self.Get();
            if (!p)
                return;
            const Board* board = p->_board.Get();
            // With 9 rows the last cell is row 8, so stepping to row 9 means the wall.
            if (board && p->_row >= board->rows)
                p->OnPieceReachedWall.Invoke(*p);
        });
}

void Piece::PlayDamagePopup(int dmg) {
    WorldText* text = _canvas.damageText.Get();
    if (!text)
        return;
    engine::Scene& scene = GetScene();
    engine::Transform& t = text->GetTransform();
    text->text = std::to_string(-dmg);
    // Completing the old fade drives alpha to 0, so it has to come before alpha is set to 1.
    for (auto& tween : _damageTweens) tween.Complete();
    text->alpha = 1.0f;
    engine::Handle<WorldText> h(text);
    _damageTweens[0] = tw::To(
        scene, [h] { return h.Get() ? h.Get()->alpha : 0.0f; },
        [h](float a) {
            if (auto* x = h.Get())
                x->alpha = a;
        },
        0.0f, 0.2f, engine::Handle<engine::Object>(text))
        .SetDelay(0.2f)
        .SetEase(engine::Ease::OutQuad);
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    _damageTweens[1] = tw::Scale(t, 1.5f, 0.4f).SetEase(engine::Ease::OutQuad);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The rise is 50 design pixels, or 0.25 units, and takes as long as the scaling. The fade
    // waits 0.2 s and then runs 0.2 s, so all three end together.
    _damageTweens[2] =
        tw::LocalMove(t, {0.0f, 50.0f * CANVAS_UNIT, 0.0f}, 0.4f).SetEase(engine::Ease::OutQuad);
}

void Piece::LayoutHealth(bool animate) {
    if (auto* text = _canvas.hpText.Get()) {
        text->text = std::to_string(_health);
        // A punch starts from the scale it finds: finish the last one so quick hits cannot
        // leave the number bigger and bigger.
        _hpPunch.Complete();
        if (animate)
            _hpPunch = tw::PunchScale(text->GetTransform(), {1.2f, 1.2f, 0.0f}, 0.5f, 10, 1.0f);
    }
    if (auto* bar = _canvas.hpProgress.Get()) {
        // Health 30 of 40 fills 0.75; a starting health of 0 gives an empty bar instead of a
        // division by zero.
        const float fill = _startingHealth != 0
                               ? static_cast<float>(_health) / static_cast<float>(_startingHealth)
                               : 0.0f;
        // Killed and not completed, so an animated change continues from the fill now on screen
        // instead of jumping to the old target first.
        _fillTween.Kill();
        if (animate) {
            engine::Handle<WorldBar> h(bar);
            _fillTween = tw::To(
                GetScene(), [h] { return h.Get() ? h.Get()->fillAmount : 0.0f; },
                [h](float f) {
                    if (auto* b = h.Get())
                        b->fillAmount = f;
                },
                fill, 0.5f, engine::Handle<engine::Object>(bar));
        } else {
            bar->fillAmount = fill;
        }
    }
}

void Piece::SetHealth(int health) {
    _health = health;
    LayoutHealth(false);
}

// Takes the health off, updates the display, plays the feedback and tells the listeners last.
// Reaching zero plays the death sound and shake, but Die is not called from here.
void Piece::Damage(int dmg) {
    _health -= dmg;
    PlayDamagePopup(dmg);
    LayoutHealth(true);
    MatchFeedback& feedback = MatchFeedback::Of(GetScene());
    const Model::Gameplay::Enemy* enemy = _enemyData.Type.get();
    if (_health <= 0) {
        if (enemy) {
            feedback.PlaySfx(enemy->deathSfx);
            feedback.PlayShake(enemy->deathShake);
        }
    } else {
        if (auto* animator = _animator.Get())
            animator->Play(ANIM_STATE_HIT);
        if (enemy)
            feedback.PlaySfx(enemy->damageSfx);
        if (auto* graphic = _enemyAsset.Get()) {
            // Punches and jumps share _graphicTween, so a hit during a step ends the jump early
            // before the punch begins.
            _graphicTween.Complete();
            const float a = engine::Random::Range(0.1f, 0.2f);
            const float b = engine::Random::Range(0.1f, 0.2f);
            _graphicTween = tw::PunchScale(graphic->GetTransform(), {a, b, 1.0f}, 0.5f, 10, 1.0f);
        }
        if (enemy)
            feedback.PlayShake(enemy->hitShake);
    }
    // A listener may destroy the piece, so no member may be touched after this.
    OnPieceDamaged.Invoke(*this);
}

bool Piece::DamageWith(Bullet* bullet, int dmg, engine::Vector3 pointOfImpact) {
    engine::Handle<Piece> self(this);
    Damage(dmg);
    // Damage has already raised OnPieceDamaged, so the attack event follows it, and only if the
    // piece still exists.
    if (Piece* p = self.Get())
        p->OnPieceAttacked.Invoke(*p, bullet, pointOfImpact);
    return true;
}

void Piece::BulletBouncedOnShield() {
    if (auto* animator = _animator.Get())
        animator->Play(ANIM_STATE_LAUGH);
    if (_enemyData.Type)
        MatchFeedback::Of(GetScene()).PlaySfx(_enemyData.Type->laughSfx);
    OnBulletBouncedOnShield.Invoke(*this);
}

void Piece::LayoutGoldReward(int reward) {
    // The sound plays even when the canvas has no coins text.
    if (_enemyData.Type)
        MatchFeedback::Of(GetScene()).PlaySfx(_enemyData.Type->goldSfx);
    WorldText* text = _canvas.coinsText.Get();
    if (!text)
        return;
    if (reward != _lastReward) {
        text->text = GoldText(reward);
        _lastReward = reward;
    }
    engine::Scene& scene = GetScene();
    engine::Transform& t = text->GetTransform();
    // Old tweens are finished before alpha and scale are reset, since completing them afterwards
    // would put their end values back.
    for (auto& tween : _coinsTweens) tween.Complete();
    engine::Handle<WorldText> h(text);
    engine::Handle<engine::SpriteRenderer> icon = _canvas.coinsIcon;
    // One setter drives both parts, so the icon fades with the text even though the tween reads
    // only the text's alpha. Handles are captured by value because the tweens outlast this call.
    auto setAlpha = [h, icon](float a) {
        if (auto* x = h.Get())
            x->alpha = a;
        if (auto* i = icon.Get())
            i->color.a = a;
    };
    setAlpha(0.0f);
    engine::Tween seq = tw::NewSequence(scene);
    _coinsTweens[0] = seq;
    // The reward stays hidden for 0.2 s, shows fully until 0.4 s and has faded by 0.6 s. The
    // scaling below runs from 0.2 s to 0.6 s, so both end together.
    seq.AppendInterval(0.2f)
        .AppendCallback([setAlpha] { setAlpha(1.0f); })
        .AppendInterval(0.2f)
        .Append(tw::To(
                    scene, [h] { return h.Get() ? h.Get()->alpha : 0.0f; }, setAlpha, 0.0f, 0.2f,
                    engine::Handle<engine::Object>(text))
                    .SetEase(engine::Ease::OutQuad));
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    _coinsTweens[1] = tw::Scale(t, 2.0f, 0.4f).SetDelay(0.2f).SetEase(engine::Ease::OutQuad);
}

float Piece::Die() {
    // Only the graphic and the health bar are hidden. The piece itself stays active, which leaves
    // a coins popup time to play before the caller removes it.
    if (auto* graphic = _enemyAsset.Get())
        graphic->SetActive(false);
    if (auto* bar = _canvas.healthBar.Get())
        bar->SetActive(false);
    if (!_explosionTemplate.empty()) {
        // The effect is not created under the piece and has its own timer, so removing the piece
        // does not cut it short.
        engine::SceneObject& fx = ObjectTemplates::Of(GetScene()).Instantiate(_explosionTemplate);
        fx.GetTransform().SetPosition(GetTransform().Position());
        // Effects drawn white take the piece's colour.
        if (auto* tinted = fx.GetComponentInChildren<TintedParts>()) {
            for (auto& r : tinted->Renderers) {
                if (auto* renderer = r.Get())
                    renderer->color = _tintColor;
            }
        }
        // One second is the fallback for an effect without an animator; otherwise it lives as long
        // as its current animation state.
        float life = 1.0f;
        if (auto* animator = fx.GetComponentInChildren<SpriteAnimator>())
            life = animator->CurrentStateLength();
        engine::Destroy(&fx, life);
    }
    return DURATION_DIE;
}

}  // namespace Ombrel::Gameplay
