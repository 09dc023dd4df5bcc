// match_fixture.h -- a headless playfield for match tests: the board scene with the real
// templates (art off), a small configuration, and frame stepping on a virtual clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_config.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/look/board_scene.h"
#include "gameplay/look/match_templates.h"
#include "model/config/game/game_config.h"

namespace Ombrel::Gameplay::Testing {

using Model::Gameplay::Asset;
using Model::Gameplay::RemoteFloat;
using Model::Gameplay::RemoteInt;

// Assembles a match from hand-made assets in a fixed order: the constructor seeds the random
// generator, fills the configuration, gives the scene its address, registers the templates and
// then builds the board scene. Spawn places single pieces from the Make helpers' enemies, so a
// test decides what stands where without generating waves. Step and StepSeconds push the loop
// forward in frames of kFrame seconds. Everything acts on the one scene the fixture holds.
inline constexpr double kFrame = 1.0 / 60.0;

// The default radius and empty modifier list give a plain bullet; a test passes only what it wants
// to differ.
inline Asset<Model::Gameplay::BulletTemplate> MakeBulletTemplate(
    const std::string& name, float radius = 0.12f,
    std::vector<Asset<Model::Gameplay::BulletModifier>> modifiers = {}) {
    auto t = std::make_shared<Model::Gameplay::BulletTemplate>();
    t->name = name;
    t->radius = radius;
    t->modifiers = std::move(modifiers);
    return t;
}

// A gun whose every shot fires one bullet per offset.
inline Asset<Model::Gameplay::Gun> MakeGun(const std::string& name,
                                           Asset<Model::Gameplay::BulletTemplate> bullet,
                                           std::vector<float> offsets, int shots, int power = 5,
                                           float speed = 7.0f) {
    auto g = std::make_shared<Model::Gameplay::Gun>();
    g->name = name;
    g->baseShots = RemoteInt::Fixed(shots);
    g->maxShots = RemoteInt::Fixed(100);
    g->firingSpeed = 0.1f;
    // Offsets {-10, 0, 10} give a gun with three bullet entries that differ only in angleOffset;
    // an empty list gives a gun with no bullets.
    for (float o : offsets) {
        Model::Gameplay::Gun::Bullet b;
        b.bulletTemplate = bullet;
        b.BasePower = RemoteInt::Fixed(power);
        b.PowerMultiplier = RemoteInt::Fixed(1);
        b.speed = speed;
        b.angleOffset = o;
        g->bullets.push_back(b);
    }
    return g;
}

// Stage multiplier, gold reward and damage are the same for each enemy made here, so tests vary
// only name, health, templates and width.
inline Asset<Model::Gameplay::Enemy> MakeEnemy(const std::string& name, int health,
                                               std::vector<std::string> templates, int width = 1) {
    auto e = std::make_shared<Model::Gameplay::Enemy>();
    e->name = name;
    e->templates = std::move(templates);
    e->baseHealth = RemoteInt::Fixed(health);
    e->stageMultiplier = RemoteFloat::Fixed(1.0f);
    e->goldReward = RemoteInt::Fixed(2);
    e->width = width;
    e->damageStrength = 1;
    return e;
}

class MatchFixture {
public:
    // Guns registered before the templates are built; add more with AddGun before Build.
    explicit MatchFixture(std::vector<Asset<Model::Gameplay::Gun>> guns = {}) {
        // Seeded before anything is built, so each fixture starts from the same random state and a
        // test draws the same numbers on every run.
        engine::Random::InitState(7);
        config.InGameSettings.CycleGraphicsEveryNStages = RemoteInt::Fixed(5);
        config.DisplayConfig.EnemyColorCycle = {engine::Color::Red(), engine::Color::Green(),
                                                engine::Color::Blue()};
        config.Guns = std::move(guns);
        // The scene gets the address of this fixture's own member, not a copy, so later edits to
        // config are visible through it and the fixture has to stay where it was built.
        MatchConfig::Of(scene).config = &config;
        RegisterMatchTemplates(scene, config);
        board = BuildBoardScene(scene);
        normal = MakeEnemy("enemy_normal", 10, {"piece_normal_1", "piece_normal_2", "piece_normal_3"});
        boss = MakeEnemy("enemy_boss", 60, {"piece_boss_1"}, 2);
    }

    Piece& Spawn(const Asset<Model::Gameplay::Enemy>& enemy, int row, int col, int stage = 0,
                 bool shielded = false) {
        engine::SceneObject& obj = ObjectTemplates::Of(scene).Instantiate(
            TemplateNames::PIECE, &board.pieces.Get()->GetTransform());
        // Relies on the PIECE template carrying a Piece component.
        Piece& piece = *obj.GetComponent<Piece>();
        Model::Gameplay::EnemySpawn spawn;
        spawn.Type = enemy;
        spawn.Shielded = shielded;
        piece.Initialize(spawn, stage, row, col, *board.board.Get());
        return piece;
    }

    // Step(60) runs 60 frames of 1/60 s, about one second of loop time.
    void Step(int frames = 1) { loop.StepFrames(frames, kFrame); }
    void StepSeconds(double seconds) { loop.StepSeconds(seconds, kFrame); }
    double Now() const { return scene.GetTime().ScaledTime(); }

    Board& GetBoard() { return *board.board.Get(); }
    Player& GetPlayer() { return *board.player.Get(); }

    engine::Scene scene;
    engine::VirtualClock clock;
    // Declared after scene and clock because members are built in declaration order and the loop
    // takes both.
    engine::FrameLoop loop{scene, clock};
    Model::GameConfig config;
    BoardScene board;
    Asset<Model::Gameplay::Enemy> normal;
    Asset<Model::Gameplay::Enemy> boss;
};

}  // namespace Ombrel::Gameplay::Testing
