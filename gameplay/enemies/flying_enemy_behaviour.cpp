// flying_enemy_behaviour.cpp -- arriving and leaving.
#include "gameplay/enemies/flying_enemy_behaviour.h"

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/sprite_animator.h"
#include "services/core/cv_main.h"

namespace Ombrel::Gameplay {

namespace tw = engine::tween;

namespace {
// Local places, in world units, off the board's sides.
constexpr engine::Vector3 kArriveFrom{-7.0f, 4.0f, 0.0f};
constexpr engine::Vector3 kLeaveTo{7.0f, 4.0f, 0.0f};
constexpr int kStepsBeforeAppearingLimit = 3;  // drawn in [0, limit)
// While it flies it passes over the pieces: drawn above them (and under bullets and effects).
constexpr int kFlightSortingLift = 12;
}  // namespace

// Without a Piece above it, nothing is subscribed and this class never shows the enemy again.
void FlyingEnemyBehaviour::Awake() {
    Piece* piece = GetObject().GetComponentInParent<Piece>();
    _piece = engine::Handle<Piece>(piece);
    for (SpriteAnimator* a : GetObject().GetComponentsInChildren<SpriteAnimator>(true))
        _animators.push_back(engine::Handle<SpriteAnimator>(a));
    if (piece)
        if (engine::SceneObject* canvas = piece->CanvasRoot())
            _pieceCanvas = canvas->GetHandle();
    stepsBeforeAppearing = engine::Random::Range(0, kStepsBeforeAppearingLimit);
    stepsToLeave = 3;
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        services->Log().Debug("FLYING ENEMY! steps: {0}", stepsBeforeAppearing);
    if (piece)
        _advanced = piece->OnAdvance.Subscribe([this](Piece&) { HandleAdvance(); });
    // Hidden last, after the lookups above. The piece's advance event still reaches this object
    // while it is inactive, and that is what lets FlyIn switch it back on.
    GetObject().SetActive(false);
    SetCanvasShown(false);
}

void FlyingEnemyBehaviour::OnDestroy() {
    // Both the subscription and the tween's completion capture `this`, so they are dropped before
    // the component goes.
    _advanced.Reset();
    _flight.Kill();
}

bool FlyingEnemyBehaviour::IsPresent() const {
    return spawned && !_left && GetObject().ActiveSelf();
}

void FlyingEnemyBehaviour::HandleAdvance() {
    if (!spawned) {
        // The value from before the decrement decides: a draw of 0 or 1 flies in on the first
        // advance, a draw of 2 on the second.
        const int before = stepsBeforeAppearing;
        stepsBeforeAppearing -= 1;
        if (before <= 1)
            FlyIn();
    } else if (!_left) {
        // Starting from 3, the advances after arrival see 3, 2 and 1, so the third one starts the
        // flight out.
        const int before = stepsToLeave;
        stepsToLeave -= 1;
        if (before <= 1)
            FlyOut();
    }
}

void FlyingEnemyBehaviour::FlyIn() {
    GetObject().SetActive(true);
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(kArriveFrom);
    // Set at take-off, not on landing: IsPresent holds during the flight in, and an advance that
    // comes meanwhile already counts towards leaving.
    spawned = true;
    Play(ANIM_STATE_FLY);
    MatchFeedback::Of(GetScene()).PlaySfx(flySfx);
    _flight.Kill();
    LiftWhileFlying(true);
    _flight = tw::LocalMove(t, {0.0f, 0.0f, 0.0f}, FLY_TIME)
                  .SetEase(engine::Ease::OutCubic)
                  .OnComplete([this] {
                      LiftWhileFlying(false);
                      Play(ANIM_STATE_IDLE);
                      SetCanvasShown(true);
                  });
}

void FlyingEnemyBehaviour::FlyOut() {
    // Set before the flight starts, so IsPresent turns false while the enemy is still in sight,
    // and later advances do nothing.
    _left = true;
    SetCanvasShown(false);
    Play(ANIM_STATE_FLY);
    MatchFeedback::Of(GetScene()).PlaySfx(flySfx);
    _flight.Kill();
    LiftWhileFlying(true);
    _flight = tw::LocalMove(GetTransform(), kLeaveTo, FLY_TIME)
                  .SetEase(engine::Ease::InCubic)
                  .OnComplete([this] {
                      LiftWhileFlying(false);
                      Play(ANIM_STATE_IDLE);
                      GetObject().SetActive(false);
                  });
}

void FlyingEnemyBehaviour::Play(const std::string& state) {
    for (auto& h : _animators)
        if (SpriteAnimator* a = h.Get(); a && a->HasState(state))
            a->Play(state);
}

void FlyingEnemyBehaviour::LiftWhileFlying(bool lifted) {
    // The lift is relative, so it must go on and come off once each. If FlyOut cuts FlyIn short, a
    // second +12 without this check would leave the sprites 12 too high after landing.
    if (lifted == _lifted)
        return;
    _lifted = lifted;
    const int by = lifted ? kFlightSortingLift : -kFlightSortingLift;
    for (auto* r : GetObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder += by;
}

void FlyingEnemyBehaviour::SetCanvasShown(bool shown) {
    // The handle stays empty when there was no piece or no canvas root.
    if (auto* canvas = _pieceCanvas.Get())
        canvas->SetActive(shown);
}

}  // namespace Ombrel::Gameplay
