// gun_indicator_controller.cpp -- the aim line's set-up and its preview walk.
#include "gameplay/shooting/gun_indicator_controller.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "gameplay/common/match_art.h"
#include "engine/physics/physics_scene.h"

namespace Ombrel::Gameplay {

// Sets up the aim line for one bullet of a gun and redraws it for each aim direction. Initialize
// takes the line's look, the cast radius and the piercing flag from that bullet; an index out of
// range changes nothing. Process then walks the path from the stored start position, fills the
// line and moves the contact marker to its end. Initialize and SetStartPosition therefore belong
// before Process. The line and marker are optional and are tested at each use.
void GunIndicatorController::Initialize(const Model::Gameplay::Gun& gun, int bulletIndex,
                                        bool laserSight) {
    if (bulletIndex < 0 || bulletIndex >= static_cast<int>(gun.bullets.size()))
        return;
    const auto& bullet = gun.bullets[static_cast<std::size_t>(bulletIndex)];
    angle = bullet.angleOffset;
    maxDistance = bullet.indicatorMaxDistance;
    tileSize = bullet.indicatorTileSize;
    if (auto* line = lineRenderer.Get()) {
        line->startWidth = line->endWidth = bullet.indicatorWidth;
        if (auto tex = MatchArt::Of(GetScene()).Sprite(bullet.indicatorTexture)) {
            line->texture = tex;
            line->textureMode = engine::LineTextureMode::Tile;
            // One dash per tile, as long as the texture is wide for the line's width.
            const engine::Vector2 size = tex->WorldSize();
            const float aspect = size.y > 0.0f ? size.x / size.y : 1.0f;
            // A width of 0.2, a texture twice as wide as high and a tile size of 2 give 0.2 x 2 /
            // 2 = 0.2. A zero height or tile size falls back to 1 to avoid dividing by zero.
            line->tileLength = bullet.indicatorWidth * aspect / (tileSize > 0.0f ? tileSize : 1.0f);
        }
    }
    const Model::Gameplay::BulletTemplate* tmpl = bullet.bulletTemplate.get();
    _secondaryCollision =
        tmpl && tmpl->Find<Model::Gameplay::SniperBulletModifier>() != nullptr;
    if (laserSight) {
        if (auto* line = lineRenderer.Get())
            line->startColor = line->endColor = engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
        // Counts points including the start, so 4 shows up to three contacts.
        _numberOfBounces = 4;
    }
    // The preview must cast with the radius of the real bullet, or its corners would shift.
    _bulletRadius = tmpl ? tmpl->radius : DEFAULT_BULLET_RADIUS;
}

void GunIndicatorController::SetStartPosition(engine::Vector2 p) {
    _startPosition = p;
    if (auto* line = lineRenderer.Get()) {
        // An empty line gets two points so that index 0 exists; Process later replaces the whole
        // list.
        if (line->positions.empty())
            line->positions.resize(2);
        line->positions[0] = {p.x, p.y, 0.0f};
    }
}

void GunIndicatorController::SetEndPosition(engine::Vector2 p) {
    _endPosition = p;
    // Only x and y follow the path; the marker keeps its own depth.
    if (auto* marker = contactPoint.Get())
        marker->GetTransform().SetPosition({p.x, p.y, marker->GetTransform().Position().z});
}

// Changes no member, so any origin and direction can be tried without disturbing the line on show.
AimPath GunIndicatorController::Preview(engine::Vector2 origin, engine::Vector2 direction) const {
    const engine::physics::PhysicsWorld* world = &engine::physics::PhysicsScene::Of(GetScene()).World();
    if (!world)
        return AimPath{{origin}, {}, {}};
    AimPathQuery query;
    query.origin = origin;
    query.direction = direction;
    query.bulletRadius = _bulletRadius;
    query.numberOfPoints = _numberOfBounces;
    query.piercing = _secondaryCollision;
    return ComputeAimPath(*world, query);
}

void GunIndicatorController::Process(engine::Vector2 direction) {
    _lastPath = Preview(_startPosition, direction);
    std::vector<engine::Vector3> points = AimLinePoints(_lastPath.points);
    // Copied out before the points are moved into the line, after which the vector must not be
    // read.
    const engine::Vector3 last = points.empty() ? engine::Vector3{_startPosition.x, _startPosition.y, 0}
                                                : points.back();
    if (auto* line = lineRenderer.Get()) {
        // The path is in world coordinates, so the object's own transform must not be applied to
        // it.
        line->useWorldSpace = true;
        line->SetPositions(std::move(points));
    }
    SetEndPosition({last.x, last.y});
}

// Hides the whole object, not just the line renderer.
void GunIndicatorController::SetVisible(bool visible) { GetObject().SetActive(visible); }

bool GunIndicatorController::IsVisible() const { return GetObject().ActiveSelf(); }

}  // namespace Ombrel::Gameplay
