// physics_bench.cpp -- the full board with a volley in flight, stepped through our
// projectile layer and through plain Box2D dynamic bullets side by side, plus the
// cost of one aim preview. Counters per step: ours_ms (the world alone), scene_ms (the
// same board of scene objects with components, contacts delivered to a bullet
// component), box2d_ms; ratio = box2d/ours, scene_ratio = box2d/scene.
//
//   ./build/release/bench/engine/physics/engine_physics_bench
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/contact_receiver.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace {

using engine::Vector2;
using namespace engine::physics;

// A step lasts 20 ms, so a bullet at speed 5 covers 0.1 units per step and one at speed 80 covers
// 1.6, more than a whole piece. The fast runs therefore depend on collision that follows the path
// and not just the end position.
constexpr float kStep = 1.0f / 50.0f;
constexpr float kBulletRadius = 0.12f;
constexpr float kPieceSize = 0.9f;
constexpr int kColumns = 6;
constexpr int kRows = 9;
// The inside of the field runs from (0, 0) to (6, 14): six columns one unit wide, with the nine
// rows of pieces filling the height from 5 to 14.
constexpr float kWidth = 6.0f;
constexpr float kHeight = 14.0f;
constexpr float kWallThickness = 0.2f;
constexpr int kLevel = 8;
constexpr int kPiece = 9;
constexpr int kBullet = 10;
// Bits 8 and 9, the numbers of kLevel and kPiece, are set here; bit 10, the number of kBullet, is
// clear.
constexpr std::uint32_t kAimMask = 0x4300;

// Row 0 is the top row and rows count downwards. Row 0, column 0 gives (0.5, 13.5); row 8, column
// 5 gives (5.5, 5.5), whose lower edge lies at 5.05.
Vector2 PieceCenter(int row, int column) {
    return {0.5f + column, kHeight - 0.5f - row};
}

// The direction has length 1, so each scene multiplies it by its own speed to get the starting
// velocity.
struct Spawn {
    Vector2 position;
    Vector2 direction;
};

// Bullets in the open strip under the full board, in random directions.
std::vector<Spawn> Volley(int count, unsigned seed) {
    // A fixed seed makes the list repeatable. Runs with the same count, such as 150 bullets at
    // speed 5 and at speed 80, start from the same positions and directions.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(0.3f, kWidth - 0.3f);
    // The range is 0.3 to 4.6. A bullet at the top of it reaches 4.72, still short of the lowest
    // pieces at 5.05, so none starts inside a box; 0.3 likewise clears the floor and the side
    // walls.
    std::uniform_real_distribution<float> y(0.3f, kHeight - kRows - 0.4f);
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * engine::kPi);
    std::vector<Spawn> out;
    for (int i = 0; i < count; ++i) {
        float a = angle(rng);
        out.push_back({{x(rng), y(rng)}, {std::cos(a), std::sin(a)}});
    }
    return out;
}

// ---------------------------------------------------------------------------
// Our layer, with a handler doing what the game's bullet does on every hit.

struct OurScene {
    // The contact handler set in the constructor captures this, so an OurScene must stay at one
    // address once it is built.
    PhysicsWorld world;
    std::vector<BodyId> bullets;
    // Runs parallel to bullets: entry i is the unit direction of bullets[i]. The contact handler
    // writes it and the next Step reads it.
    std::vector<Vector2> directions;
    float speed = 0.0f;
    long hits = 0;

    OurScene(const std::vector<Spawn>& volley, float bulletSpeed)
        : world(MakeDef()), speed(bulletSpeed) {
        // Walls and pieces go in without user data; the contact handler relies on that to tell
        // them from bullets.
        AddWalls();
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                AddBox(BodyType::Kinematic, PieceCenter(r, c), {kPieceSize, kPieceSize}, kPiece);
        }
        for (std::size_t i = 0; i < volley.size(); ++i) {
            BodyDef bd;
            bd.type = BodyType::Projectile;
            bd.position = volley[i].position;
            bd.velocity = volley[i].direction * speed;
            bd.gravityScale = 0.0f;
            // Stored as index + 1 so that 0 can mean "not a bullet". The first bullet carries 1
            // and the handler turns it back into index 0.
            bd.userData = i + 1;
            BodyId b = world.CreateBody(bd);
            ColliderDef cd;
            cd.radius = kBulletRadius;
            cd.layer = kBullet;
            cd.material = {1.0f, 0.0f};
            world.AddCollider(b, cd);
            bullets.push_back(b);
            directions.push_back(volley[i].direction);
        }
        // Counts the start of a contact and keeps only the direction of the velocity it reports.
        // If a bullet enters two contacts in one step, both count as hits and the direction
        // handled last stays.
        world.SetContactHandler([this](const ContactEvent& e) {
            if (e.kind != ContactKind::CollisionEnter || e.bodyUserData == 0)
                return;
            ++hits;
            directions[e.bodyUserData - 1] = e.velocity.Normalized();
        });
    }

    // Static because it runs in the initializer list, before the world and the members after it
    // exist.
    static WorldDef MakeDef() {
        WorldDef def;
        def.gravity = {0.0f, 0.0f};
        // Bullets are paired with walls and pieces but not with each other, so a volley crosses
        // itself freely. The other two scenes keep the same rule; otherwise the three timings
        // would cover different work.
        def.matrix = CollisionMatrix::FromPairs({{kBullet, kLevel}, {kBullet, kPiece}});
        return def;
    }

    void AddBox(BodyType type, Vector2 center, Vector2 size, int layer) {
        BodyDef bd;
        bd.type = type;
        bd.position = center;
        BodyId b = world.CreateBody(bd);
        ColliderDef cd;
        cd.shape = ShapeType::Box;
        cd.size = size;
        cd.layer = layer;
        cd.material = {1.0f, 0.0f};
        world.AddCollider(b, cd);
    }

    void AddWalls() {
        // The walls lie outside the field with their inner faces on its border: the left one is
        // centred at x = -0.1 and spans -0.2 to 0. Each is longer than its side by a wall
        // thickness at both ends, so they overlap at the corners and leave no opening.
        const float t = kWallThickness;
        AddBox(BodyType::Static, {-t / 2, kHeight / 2}, {t, kHeight + 2 * t}, kLevel);
        AddBox(BodyType::Static, {kWidth + t / 2, kHeight / 2}, {t, kHeight + 2 * t}, kLevel);
        AddBox(BodyType::Static, {kWidth / 2, -t / 2}, {kWidth + 2 * t, t}, kLevel);
        AddBox(BodyType::Static, {kWidth / 2, kHeight + t / 2}, {kWidth + 2 * t, t}, kLevel);
    }

    void Step() {
        // Setting the velocity again before each step holds every bullet at the given speed,
        // whatever the last contact did to it, and applies the direction that contact left behind.
        for (std::size_t i = 0; i < bullets.size(); ++i)
            world.SetVelocity(bullets[i], directions[i] * speed);
        world.Step(kStep);
    }
};

// ---------------------------------------------------------------------------
// The same board as scene objects: kinematic pieces, projectile bullets whose
// component keeps the speed and takes the new direction from each contact.

struct SceneBullet : public engine::Component, public ContactReceiver {
    // The constructor of ComponentScene fills in these fields after adding the component. Both
    // hits and body are used without a null check, so they must be set before the first frame
    // runs.
    Vector2 direction;
    float speed = 0.0f;
    long* hits = nullptr;
    RigidBody* body = nullptr;
    void FixedUpdate() override { body->SetVelocity(direction * speed); }
    void OnCollisionEnter(const Collision& c) override {
        ++*hits;
        direction = c.velocity.Normalized();
    }
};

// Each bullet component holds a pointer to hits in this object, so the object must not move while
// its scene is in use.
struct ComponentScene {
    engine::Scene scene;
    long hits = 0;

    ComponentScene(const std::vector<Spawn>& volley, float speed) {
        // Must equal the frame length that Step passes to AdvanceFrame. With a different value a
        // frame would no longer hold one fixed step, and scene_ms could not be set beside the
        // other two timings.
        scene.GetTime().SetFixedDeltaTime(kStep);
        auto& physics = PhysicsScene::Of(scene);
        physics.SetGravity({0.0f, 0.0f});
        physics.SetCollisionMatrix(
            CollisionMatrix::FromPairs({{kBullet, kLevel}, {kBullet, kPiece}}));
        const float t = kWallThickness;
        AddBox(false, {-t / 2, kHeight / 2}, {t, kHeight + 2 * t}, kLevel);
        AddBox(false, {kWidth + t / 2, kHeight / 2}, {t, kHeight + 2 * t}, kLevel);
        AddBox(false, {kWidth / 2, -t / 2}, {kWidth + 2 * t, t}, kLevel);
        AddBox(false, {kWidth / 2, kHeight + t / 2}, {kWidth + 2 * t, t}, kLevel);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                AddBox(true, PieceCenter(r, c), {kPieceSize, kPieceSize}, kPiece);
        }
        for (const Spawn& s : volley) {
            engine::SceneObject& o = scene.CreateObject("Bullet");
            o.SetLayer(kBullet);
            o.GetTransform().SetPosition({s.position.x, s.position.y, 0.0f});
            auto& body = o.AddComponent<ProjectileBody>();
            body.SetVelocity(s.direction * speed);
            auto& circle = o.AddComponent<CircleCollider>();
            circle.SetRadius(kBulletRadius);
            circle.SetMaterial({1.0f, 0.0f});
            auto& bullet = o.AddComponent<SceneBullet>();
            bullet.direction = s.direction;
            bullet.speed = speed;
            bullet.hits = &hits;
            bullet.body = &body;
        }
    }

    // Walls get a collider and no RigidBody; pieces get a kinematic RigidBody as well. This
    // mirrors the static and kinematic boxes of OurScene.
    void AddBox(bool kinematic, Vector2 center, Vector2 size, int layer) {
        engine::SceneObject& o = scene.CreateObject("Box");
        o.SetLayer(layer);
        o.GetTransform().SetPosition({center.x, center.y, 0.0f});
        if (kinematic)
            o.AddComponent<RigidBody>(BodyType::Kinematic);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetMaterial({1.0f, 0.0f});
    }

    // One frame of exactly one fixed step.
    void Step() { scene.AdvanceFrame(kStep); }
};

// ---------------------------------------------------------------------------
// Plain Box2D: dynamic bullets with continuous collision, listener records, the
// same game work after the step.

constexpr uint16 kPieceBits = 0x1;
// Walls and pieces share kPieceBits. Bullets have a category of their own, and their mask names
// kPieceBits alone, so two bullets do not collide.
constexpr uint16 kBulletBits = 0x2;

// The world keeps a pointer to this object as its listener, so it must stay at one address. The
// directions and the ids of index + 1 work as in OurScene.
struct Box2DScene : public b2ContactListener {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> bullets;
    std::vector<Vector2> directions;
    // Ids of bullets whose contacts began during the current step, one entry per contact; a bullet
    // that meets two boxes is listed twice and counts as two hits.
    std::vector<std::size_t> begun;
    float speed = 0.0f;
    long hits = 0;

    Box2DScene(const std::vector<Spawn>& volley, float bulletSpeed) : speed(bulletSpeed) {
        world.SetContactListener(this);
        const float t = kWallThickness;
        AddBox(b2_staticBody, {-t / 2, kHeight / 2}, {t, kHeight + 2 * t});
        AddBox(b2_staticBody, {kWidth + t / 2, kHeight / 2}, {t, kHeight + 2 * t});
        AddBox(b2_staticBody, {kWidth / 2, -t / 2}, {kWidth + 2 * t, t});
        AddBox(b2_staticBody, {kWidth / 2, kHeight + t / 2}, {kWidth + 2 * t, t});
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                AddBox(b2_kinematicBody, PieceCenter(r, c), {kPieceSize, kPieceSize});
        }
        for (std::size_t i = 0; i < volley.size(); ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.bullet = true;
            bd.position.Set(volley[i].position.x, volley[i].position.y);
            bd.linearVelocity.Set(volley[i].direction.x * speed, volley[i].direction.y * speed);
            bd.gravityScale = 0.0f;
            bd.userData.pointer = i + 1;
            b2Body* b = world.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = kBulletRadius;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.restitution = 1.0f;
            fd.friction = 0.0f;
            fd.filter.categoryBits = kBulletBits;
            fd.filter.maskBits = kPieceBits;
            b->CreateFixture(&fd);
            bullets.push_back(b);
            directions.push_back(volley[i].direction);
        }
    }

    void AddBox(b2BodyType type, Vector2 center, Vector2 size) {
        b2BodyDef bd;
        bd.type = type;
        bd.position.Set(center.x, center.y);
        b2Body* b = world.CreateBody(&bd);
        b2PolygonShape box;
        // SetAsBox takes half extents: a piece of 0.9 passes 0.45.
        box.SetAsBox(size.x / 2, size.y / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.restitution = 1.0f;
        fd.friction = 0.0f;
        fd.filter.categoryBits = kPieceBits;
        b->CreateFixture(&fd);
    }

    // Runs inside world.Step, before the solver has worked out the bounce, so it just notes the
    // bullet's id. Step reads the new velocity afterwards.
    void BeginContact(b2Contact* contact) override {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        for (b2Fixture* f : {contact->GetFixtureA(), contact->GetFixtureB()}) {
            std::size_t id = f->GetBody()->GetUserData().pointer;
            if (id != 0)
                begun.push_back(id);
        }
    }

    void Step() {
        for (std::size_t i = 0; i < bullets.size(); ++i) {
            bullets[i]->SetLinearVelocity(b2Vec2(directions[i].x * speed, directions[i].y * speed));
        }
        // Cleared before stepping, or bounces of the previous step would be counted again.
        begun.clear();
        // 8 velocity iterations and 3 position iterations.
        world.Step(kStep, 8, 3);
        for (std::size_t id : begun) {
            ++hits;
            // By now the contact is solved, so this is the velocity after the bounce. Its length
            // is dropped and the next Step applies speed again.
            b2Vec2 v = bullets[id - 1]->GetLinearVelocity();
            directions[id - 1] = Vector2{v.x, v.y}.Normalized();
        }
    }
};

// Runs f once and returns the elapsed steady-clock time in milliseconds.
template <class F>
double Millis(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_FullBoardStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float speed = static_cast<float>(state.range(1));
    // All three scenes are built from this one volley, so they start with the same bullets. For
    // 150 bullets the seed is 1384.
    auto volley = Volley(count, 1234u + count);
    OurScene ours(volley, speed);
    ComponentScene objects(volley, speed);
    Box2DScene plain(volley, speed);
    // 25 untimed steps, half a second of play, let the bullets spread out and first-use costs pass
    // before timing starts.
    for (int i = 0; i < 25; ++i) {
        ours.Step();
        objects.Step();
        plain.Step();
    }
    double oursTotal = 0.0;
    double sceneTotal = 0.0;
    double plainTotal = 0.0;
    // Each iteration steps the three scenes one after another, so a slow spell of the machine
    // tends to touch all of them and disturbs the ratios less.
    for (auto _ : state) {
        double a = Millis([&] { ours.Step(); });
        double c = Millis([&] { objects.Step(); });
        double b = Millis([&] { plain.Step(); });
        oursTotal += a;
        sceneTotal += c;
        plainTotal += b;
        // The reported benchmark time is that of the component scene; the other two appear as
        // counters. SetIterationTime takes seconds, hence the division.
        state.SetIterationTime(c / 1000.0);
    }
    auto avg = [](double total) {
        // kAvgIterations divides the total by the iteration count: 40 ms over 200 iterations shows
        // as 0.2.
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["ours_ms"] = avg(oursTotal);
    state.counters["scene_ms"] = avg(sceneTotal);
    state.counters["box2d_ms"] = avg(plainTotal);
    // Above 1 means our layer is the cheaper one: 40 ms for Box2D against 10 ms for ours gives 4.
    // The test avoids dividing by a zero total.
    state.counters["ratio"] = oursTotal > 0.0 ? plainTotal / oursTotal : 0.0;
    state.counters["scene_ratio"] = sceneTotal > 0.0 ? plainTotal / sceneTotal : 0.0;
    state.counters["hits_per_step"] = avg(static_cast<double>(ours.hits));
    state.counters["scene_hits_per_step"] = avg(static_cast<double>(objects.hits));
}
// Three bullet counts times two speeds make six runs of 200 steps, 4 seconds of play each.
BENCHMARK(BM_FullBoardStep)
    ->ArgNames({"bullets", "speed"})
    ->ArgsProduct({{150, 300, 600}, {5, 80}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// One aim preview: three aim lines, each a chain of up to four points (three casts).
void BM_AimPreview(benchmark::State& state) {
    // An empty volley leaves just the walls and pieces. The world is never stepped here, so each
    // preview meets the same board.
    OurScene scene({}, 0.0f);
    const Vector2 shooter{3.0f, 0.3f};
    const float offsets[3] = {-10.0f, 0.0f, 10.0f};
    CastHit hits[10];
    float aim = 30.0f;
    int casts = 0;
    for (auto _ : state) {
        // Changing the angle spreads the cost over many paths. It climbs by 1.7 from 30 until it
        // passes 150, at 150.7, and then starts again at 30.
        aim = aim > 150.0f ? 30.0f : aim + 1.7f;
        for (float offset : offsets) {
            Vector2 p = shooter;
            Vector2 d = Vector2{1.0f, 0.0f}.Rotated(aim + offset);
            for (int i = 1; i < 4; ++i) {
                int n = scene.world.CircleCast(p, kBulletRadius, d, kUnlimitedDistance,
                                               {kAimMask, false}, hits);
                ++casts;
                // A line that hits nothing ends early, so a preview makes between 3 and 9 casts.
                if (n == 0)
                    break;
                Vector2 normal = hits[0].normal;
                d = Vector2::Reflect(d, normal).Normalized();
                // Centre of the circle at the moment of touch: one radius out from the surface
                // point along the normal.
                Vector2 centre = hits[0].point + normal * kBulletRadius;
                float lift = Vector2::Dot(d, normal);
                // Moves along the new direction until the centre is 1.1 radii further from the
                // surface, so the next cast does not start in touch with it. With d at 45 degrees
                // to the normal, lift is 0.707 and the shift is 0.132 / 0.707, about 0.187. The
                // lower bound on lift prevents a division by zero when d runs along the surface.
                p = centre + d * (kBulletRadius * 1.1f / (lift > 1e-3f ? lift : 1e-3f));
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["casts_per_preview"] =
        benchmark::Counter(static_cast<double>(casts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AimPreview)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
