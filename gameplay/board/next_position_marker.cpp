// next_position_marker.cpp -- placement and the pop-in.
#include "gameplay/board/next_position_marker.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "gameplay/common/sprite_animator.h"

namespace Ombrel::Gameplay {

namespace tw = engine::tween;

void NextPositionMarker::Show(float x) {
    engine::Transform& t = GetTransform();
    const engine::Vector3 p = t.Position();
    t.SetPosition({x, p.y, p.z});
    GetObject().SetActive(true);
    if (auto* animator = GetObject().GetComponentInChildren<SpriteAnimator>())
        animator->Play("Appear");
    // Without a child there is nothing to animate, but the marker is already placed and active.
    if (t.ChildCount() == 0)
        return;
    engine::Transform& sprite = *t.GetChild(0);
    // The bob loops forever, so an earlier one must be killed before scale and position are reset,
    // or it would keep moving the sprite. The tweens run on the child, which leaves the marker's
    // own position alone.
    tw::Kill(&sprite);
    sprite.SetLocalScale({0.3f, 0.3f, 1.0f});
    sprite.SetLocalPosition({0.0f, 0.0f, 0.0f});
    tw::Scale(sprite, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    // The delay equals the length of the pop-in, so the bob starts as the scaling ends.
    tw::LocalMoveY(sprite, 0.06f, 0.5f)
        .SetDelay(0.3f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(engine::kInfiniteLoops, engine::LoopType::Yoyo);
}

void NextPositionMarker::Hide() { GetObject().SetActive(false); }

}  // namespace Ombrel::Gameplay
