// physics_scene.h -- the physics world of a scene: steps on the engine's fixed step
// of game time (nothing moves at time scale 0, slow motion slows it), keeps bodies
// and transforms in step, and delivers contacts to the objects' ContactReceivers.
//
//   auto& physics = engine::physics::PhysicsScene::Of(scene);
//   physics.SetCollisionMatrix(matrix);           // project data, at start
//   physics.World().CircleCast(...);              // queries
#pragma once

#include <vector>

#include "engine/physics/collision_matrix.h"
#include "engine/physics/debug_lines.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"

namespace engine::physics {

class Collider;

class PhysicsScene : public SceneExtension {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    static PhysicsScene& Of(Scene& scene) { return scene.GetExtension<PhysicsScene>(); }

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }
    void SetCollisionMatrix(const CollisionMatrix& matrix) { _world.SetCollisionMatrix(matrix); }
    // The project's matrix every new physics scene starts with (the layer settings
    // set it at start); every layer collides with every layer until then.
    static void SetProjectCollisionMatrix(const CollisionMatrix& matrix);
    static const CollisionMatrix& ProjectCollisionMatrix();
    void SetGravity(Vector2 gravity);

    // The collider component behind a world id, null when gone.
    Collider* FindCollider(ColliderId id) const;

    // Development drawing of colliders and casts.
    void SetDebugDrawEnabled(bool enabled) { _world.SetDebugDrawEnabled(enabled); }
    void DrawDebug(DebugLines& out) { _world.DrawDebug(out); }

    // One physics step of `dt` seconds (the frame's fixed step calls this).
    void Step(float dt);

private:
    friend class Collider;
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void SyncBeforeStep();
    void SyncAfterStep();
    void Deliver(const ContactEvent& e);

    Scene& _scene;
    PhysicsWorld _world;
    // Collider components by world collider index (the component removes itself first).
    std::vector<Collider*> _colliders;
    SystemRegistration _fixedStep;
};

}  // namespace engine::physics
