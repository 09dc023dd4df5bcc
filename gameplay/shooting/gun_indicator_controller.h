// gun_indicator_controller.h -- one aim line: the preview of one bullet of the gun, drawn from
// the shooter to its first contact (through two bounces with the laser sight), with a marker
// where it ends.
#pragma once

#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/shooting/aim_path.h"
#include "model/gameplay/gun.h"

namespace Ombrel::Gameplay {

class GunIndicatorController final : public engine::Component {
public:
    static constexpr float DEFAULT_BULLET_RADIUS = 0.5f;

    engine::Handle<engine::SpriteRenderer> contactPoint;
    engine::Handle<engine::LineRenderer> lineRenderer;
    float angle = 0.0f;         // degrees: the bullet's angleOffset
    float maxDistance = 10.0f;  // kept from the designer data; the line is not cut by it
    float tileSize = 1.0f;

    void Initialize(const Model::Gameplay::Gun& gun, int bulletIndex, bool laserSight);
    // Recomputes the line along `direction` from the start position.
    void Process(engine::Vector2 direction);

    engine::Vector2 StartPosition() const { return _startPosition; }
    void SetStartPosition(engine::Vector2 p);
    engine::Vector2 EndPosition() const { return _endPosition; }
    void SetEndPosition(engine::Vector2 p);

    // The path the last Process computed.
    const AimPath& LastPath() const { return _lastPath; }
    // The same walk for any start and direction, without touching the line.
    AimPath Preview(engine::Vector2 origin, engine::Vector2 direction) const;
    float BulletRadius() const { return _bulletRadius; }
    bool IsPiercing() const { return _secondaryCollision; }
    int NumberOfBounces() const { return _numberOfBounces; }

    void SetVisible(bool visible);
    bool IsVisible() const;

private:
    engine::Vector2 _startPosition;
    engine::Vector2 _endPosition;
    float _bulletRadius = DEFAULT_BULLET_RADIUS;
    bool _secondaryCollision = true;
    int _numberOfBounces = 2;
    AimPath _lastPath;
};

}  // namespace Ombrel::Gameplay
