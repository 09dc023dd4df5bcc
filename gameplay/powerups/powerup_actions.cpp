// powerup_actions.cpp -- the six actions: bomber, mine field, freeze, blob, lasers, rockets.
#include "gameplay/powerups/powerup_actions.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "framework/util/list_extensions.h"
#include "gameplay/board/board.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/effect_playback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/powerup_stats.h"
#include "gameplay/match/game_controller.h"
#include "gameplay/powerups/backup_rocket.h"
#include "gameplay/powerups/blob.h"
#include "gameplay/powerups/half_board_targets.h"
#include "gameplay/powerups/launched_damage.h"
#include "gameplay/powerups/powerup_damage.h"
#include "gameplay/shooting/player.h"
#include "gameplay/status_effects/frozen_enemy.h"

namespace Ombrel::Gameplay::Powerups {

namespace Actions = Model::Gameplay::PowerupsActions;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Turns a powerup action into a coroutine that plays it out on the match's board. Executor
// supplies the callable that leads to Run, which counts the use and lets the action choose its
// Runner overload; the routine stored there goes back to the caller. The routines create objects
// from ObjectTemplates by name and pace them with waits. Bomber deals its damage and Freeze
// attaches its status here, while mines, rockets, beams and goo act through their own trigger
// handlers.
Vector3 CellCentre(const Board& board, int row, int column) {
    const engine::Vector2 p = board.GetTilePosition(row, column);
    return {p.x, p.y, 0.0f};
}

// Creates an effect, plays it and lets it go when it is over; returns its length.
float FireAndForget(engine::Scene& scene, const std::string& name, Vector3 position,
                    engine::Transform* parent = nullptr) {
    if (name.empty())
        return 0.0f;
    SceneObject& fx = ObjectTemplates::Of(scene).Instantiate(name, parent);
    fx.GetTransform().SetPosition(position);
    const float length = PlayEffect(fx);
    // At least 0.05 s, so an effect that reports no length still exists for a moment.
    engine::Destroy(&fx, std::max(length, 0.05f));
    return length;
}

// Holds the awaiting routine for the length of the effect, which is how the bomber's pass and the
// breeze finish before their results appear. The name is taken by value because the coroutine
// still needs it after the call returns.
engine::Routine PlayAndWait(engine::Scene& scene, std::string name) {
    if (name.empty())
        co_return;
    SceneObject& fx = ObjectTemplates::Of(scene).Instantiate(name);
    const float length = PlayEffect(fx);
    co_await engine::WaitForSeconds(length);
    engine::Destroy(&fx);
}

// Waits for the plane to cross, then bombs the listed cells. The targets are chosen after the
// pass, so pieces that went or moved meanwhile are accounted for.
engine::Routine Bomber(Actions::BomberPowerup a, GameController& gc) {
    engine::Scene& scene = gc.GetScene();
    engine::Routine pass = PlayAndWait(scene, a.BomberTemplate);
    co_await std::move(pass);
    const Board* b = gc.board.Get();
    if (!b)
        co_return;
    const engine::Handle<Board> board = gc.board;
    const std::vector<PositionAndEnemy> targets = HalfBoardTargets(*b, gc.ActivePieces());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Looked up again on each round, because the board may have been taken down during the
        // last wait.
        const Board* live = board.Get();
        if (!live)
            co_return;
        FireAndForget(scene, a.BombExplosionTemplate,
                      CellCentre(*live, targets[i].Y, targets[i].X));
        // Waits after indices 0, 2, 4 and so on: the first bomb falls alone and the rest in pairs.
        // Five targets take three waits, 0.12 s.
        if (i % 2 == 0)
            co_await engine::WaitForSeconds(BOMB_INTERVAL);
        // For an even index this runs after the wait, so the piece may have died since its
        // explosion began; the handle and IsAlive cover both cases.
        if (Piece* p = targets[i].Enemy.Get(); p && p->IsAlive())
            DealPowerupDamage(*p, DamageFor(*p, LaunchedDamages::BOMB));
    }
}

// Lays one mine per target and deals no damage itself; a mine under a piece relies on its own
// trigger. With 32 targets there are 16 waits, about 0.64 s in all.
engine::Routine MineField(Actions::MineFieldPowerup a, GameController& gc) {
    const Board* b = gc.board.Get();
    if (!b)
        co_return;
    const engine::Handle<Board> board = gc.board;
    const engine::Handle<GameController> self(&gc);
    const std::vector<PositionAndEnemy> targets = HalfBoardTargets(*b, gc.ActivePieces());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Board* live = board.Get();
        GameController* c = self.Get();
        if (!live || !c)
            co_return;
        SceneObject& mine =
            ObjectTemplates::Of(c->GetScene()).Instantiate(a.MineTemplate, &c->GetTransform());
        mine.GetTransform().SetPosition(CellCentre(*live, targets[i].Y, targets[i].X) +
                                        Vector3{0.0f, -MINE_DROP, 0.0f});
        if (i % 2 == 0)
            co_await engine::WaitForSeconds(BOMB_INTERVAL);
    }
}

engine::Routine Freeze(Actions::FreezePowerup a, GameController& gc) {
    engine::Routine breeze = PlayAndWait(gc.GetScene(), a.FreezeBreeze);
    co_await std::move(breeze);
    const Board* b = gc.board.Get();
    if (!b)
        co_return;
    // The share is of the pieces still standing: one may have gone during the breeze.
    std::vector<Piece*> pieces;
    for (const auto& h : gc.ActivePieces())
        if (Piece* p = h.Get())
            pieces.push_back(p);
    // Rounded up: a share of 0.5 with 5 pieces gives 2.5, so 3 are frozen. They are the first in
    // the list's order, not random ones, and the loop's size check caps a share above 1.
    const auto keep =
        static_cast<std::size_t>(std::ceil(a.FreezePercentage * static_cast<float>(pieces.size())));
    for (std::size_t i = 0; i < pieces.size() && i < keep; ++i) {
        Piece* p = pieces[i];
        const std::string& name = p->isBoss ? a.FreezeBossTemplate : a.FreezeTemplate;
        SceneObject& frost =
            ObjectTemplates::Of(gc.GetScene()).Instantiate(name, &p->GetTransform());
        frost.GetTransform().SetPosition(CellCentre(*b, p->Row(), p->Column()));
        // The template may already carry the component, as those made by MakeFrost do; adding one
        // blindly would leave two on the same object.
        FrozenEnemy* frozen = frost.GetComponent<FrozenEnemy>();
        if (!frozen)
            frozen = &frost.AddComponent<FrozenEnemy>();
        frozen->damageMultiplier = a.DamageMultiplier;
    }
}

// Used for the projectile and for the goo it leaves, so both poison by the shares set in the
// action.
void CopyPoison(Blob& blob, const Actions::BlobPowerup& a) {
    blob.PoisonDamageMultiplier = a.PoisonDamageMultiplier;
    blob.PoisonDamageMultiplierBoss = a.PoisonDamageMultiplierBoss;
}

// Throws a small projectile from the player to a random cell, then swaps it for the goo. Both
// carry a Blob, so pieces can be poisoned in flight as well as on landing.
engine::Routine ThrowBlob(Actions::BlobPowerup a, GameController& gc) {
    const Board* b = gc.board.Get();
    if (!b)
        co_return;
    const int column = engine::Random::Range(1, b->columns - 2);
    const int row = engine::Random::Range(1, b->rows - 2);
    const Vector3 target = CellCentre(*b, row, column);
    engine::Scene& scene = gc.GetScene();
    const Player* player = gc.player.Get();
    // Without a player the throw starts from the origin.
    const Vector3 from = player ? player->GetTransform().Position() : Vector3{};
    SceneObject& projectile =
        ObjectTemplates::Of(scene).Instantiate(a.BlobProjectileTemplate, &gc.GetTransform());
    projectile.GetTransform().SetPosition(from);
    if (Blob* blob = projectile.GetComponent<Blob>())
        CopyPoison(*blob, a);
    PlayEffect(projectile);
    projectile.GetTransform().SetLocalScale({BLOB_START_SCALE, BLOB_START_SCALE, 1.0f});
    // Naming the projectile as target of both tweens lets the Kill below end them together.
    engine::tween::Scale(projectile.GetTransform(), 1.0f, BLOB_FLIGHT)
        .SetEase(engine::Ease::OutElastic)
        .SetTarget(projectile.GetHandle());
    engine::tween::Move(projectile.GetTransform(), target, BLOB_FLIGHT)
        .SetTarget(projectile.GetHandle());
    const engine::Handle<SceneObject> flying = projectile.GetHandle();
    co_await engine::WaitForSeconds(BLOB_FLIGHT);
    // The projectile may be gone already; the goo is placed either way. Tweens are ended before
    // the object they move is destroyed.
    if (SceneObject* p = flying.Get()) {
        engine::tween::Kill(flying);
        engine::Destroy(p);
    }
    SceneObject& blob = ObjectTemplates::Of(scene).Instantiate(a.BlobTemplate, &gc.GetTransform());
    blob.GetTransform().SetPosition(target);
    if (Blob* goo = blob.GetComponent<Blob>())
        CopyPoison(*goo, a);
    PlayEffect(blob);
}

// Shows the lasers for LASER_SECONDS, which is longer than the 1.9 s sweep the recipe is timed
// for. The damage comes from the BackupLaser on each beam.
engine::Routine Lasers(Actions::RobotLasersPowerup a, GameController& gc) {
    SceneObject& lasers = ObjectTemplates::Of(gc.GetScene()).Instantiate(a.LasersTemplate);
    lasers.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    PlayEffect(lasers);
    const engine::Handle<SceneObject> handle = lasers.GetHandle();
    co_await engine::WaitForSeconds(LASER_SECONDS);
    if (SceneObject* l = handle.Get())
        engine::Destroy(l);
}

// Launches one rocket per column in random order, 0.1 s apart, and ends once every one of them has
// reported its end.
engine::Routine Rockets(Actions::RocketsPowerup a, GameController& gc) {
    const Board* b = gc.board.Get();
    if (!b)
        co_return;
    const engine::Handle<Board> board = gc.board;
    const engine::Handle<GameController> self(&gc);
    std::vector<int> columns(static_cast<std::size_t>(std::max(b->columns, 0)));
    std::iota(columns.begin(), columns.end(), 0);
    Util::IListExtensions::Shuffle(columns);
    // Shared with the rockets' handlers, which may run after this routine is gone.
    auto destroyed = std::make_shared<int>(0);
    // Keeps the subscriptions for as long as the routine counts.
    std::vector<Subscription> links;
    for (int c : columns) {
        const Board* live = board.Get();
        GameController* ctrl = self.Get();
        if (!live || !ctrl)
            co_return;
        SceneObject& obj = ObjectTemplates::Of(ctrl->GetScene()).Instantiate(a.RocketTemplate);
        BackupRocket* rocket = obj.GetComponent<BackupRocket>();
        if (!rocket)
            rocket = &obj.AddComponent<BackupRocket>();
        // A rocket raises this once, whether it hits, flies out, is removed as the match advances
        // or is destroyed some other way, so the count can reach the total.
        links.push_back(rocket->OnDestroyed.Subscribe([destroyed] { ++*destroyed; }));
        obj.GetTransform().SetPosition({live->GetTilePosition(0, c).x, ROCKET_START_Y, 0.0f});
        // The rocket finds its GameController through its parents and checks its height in local
        // coordinates, so it has to hang under the controller.
        obj.GetTransform().SetParent(&ctrl->GetTransform(), true);
        co_await engine::WaitForSeconds(ROCKET_INTERVAL);
    }
    const int launched = static_cast<int>(columns.size());
    // Polled, so the powerup can end up to half a second after the last rocket. With no columns
    // the loop is skipped.
    while (*destroyed < launched)
        co_await engine::WaitForSeconds(ROCKET_CHECK);
}

// Picks the routine by the action's concrete type. The routines take their action by value, so
// they don't depend on the reference passed to Visit.
class Runner final : public Actions::IPowerupActionVisitor {
public:
    explicit Runner(GameController& gc) : _gc(gc) {}
    engine::Routine routine;

    void Visit(const Actions::BlobPowerup& a) override { routine = ThrowBlob(a, _gc); }
    void Visit(const Actions::BomberPowerup& a) override { routine = Bomber(a, _gc); }
    void Visit(const Actions::FreezePowerup& a) override { routine = Freeze(a, _gc); }
    void Visit(const Actions::MineFieldPowerup& a) override { routine = MineField(a, _gc); }
    void Visit(const Actions::RobotLasersPowerup& a) override { routine = Lasers(a, _gc); }
    void Visit(const Actions::RocketsPowerup& a) override { routine = Rockets(a, _gc); }

private:
    GameController& _gc;
};

}  // namespace

engine::Routine Run(const Actions::PowerupAction& action, GameController& controller) {
    // Counted before dispatch, so a run that ends at once for want of a board is included.
    PowerupStats::Of(controller.GetScene()).runs[action.name] += 1;
    Runner runner(controller);
    action.Accept(runner);
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(runner.routine);
}

// The lambda captures nothing, so one callable can serve any controller passed to it.
std::function<engine::Routine(const Actions::PowerupAction&, GameController&)> Executor() {
    return [](const Actions::PowerupAction& action, GameController& controller) {
        return Run(action, controller);
    };
}

}  // namespace Ombrel::Gameplay::Powerups
