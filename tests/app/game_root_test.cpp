// The composition root headless: the same game the window runs, on the virtual clock, with the
// automatic aim as the hand. What the window test checks in pixels, checked here in the scene.
#include "app/game_root.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/match_run.h"
#include "app/save_problem_notice.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "gameplay/board/board.h"
#include "gameplay/board/layers.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/enemies/flying_enemy_behaviour.h"
#include "gameplay/enemies/target_behaviour.h"
#include "gameplay/status_effects/enemy_bomb_explosion.h"
#include "model/progress/persistent_data.h"
#include "screens/playing/play_view.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using Testing::RunUntil;

fs::path FreshFolder(const std::string& name) {
    return Testing::FreshFolder("root", name);
}

TEST(GameRoot, NewPlayerPlaysStageOneWithArtSoundAndTheWholeBoard) {
    engine::LogCapture log;
    GameRootOptions o;
    o.launch.dataDir = FreshFolder("new-player");
    o.launch.offline = true;
    o.display = DisplayKind::Offscreen;
    o.autoplayDelay = 0.35f;
    GameRoot root(o);
    ASSERT_TRUE(RunUntil(root, MainMachineState::PLAYING, 60 * 30));
    for (int i = 0; i < 60; ++i)
        root.Frame();

    // The match draws its art, through a camera that sees all six columns.
    int pieces = 0, cells = 0;
    for (auto* s : root.Scene().FindObjectsOfType<engine::SpriteRenderer>()) {
        if (!s->sprite)
            continue;
        cells += s->sprite->name == "board_cell";
        pieces += s->sprite->name.rfind("piece_", 0) == 0 && s->GetObject().Name() == "Body";
    }
    EXPECT_EQ(cells, 54);
    EXPECT_GT(pieces, 0);
    const engine::Camera* camera = engine::Camera::Main(root.Scene());
    ASSERT_NE(camera, nullptr);
    const engine::Rect seen = camera->WorldBounds();
    EXPECT_LE(seen.XMin(), -3.3f);
    EXPECT_GE(seen.XMax(), 3.3f);
    EXPECT_TRUE(Gameplay::MatchFeedback::Of(root.Scene()).playSfx)
        << "the match's sounds go nowhere";
    EXPECT_TRUE(Gameplay::MatchFeedback::Of(root.Scene()).playShake)
        << "the match's shakes go nowhere";

    ASSERT_TRUE(RunUntil(root, MainMachineState::VICTORY, 60 * 120));
    for (const char* sound : {"sfx_shoot_", "sfx_bounce", "sfx_enemy_hit", "sfx_enemy_death"})
        EXPECT_TRUE(log.HasPart(std::string("first play of ") + sound)) << sound;
}

// --match and the soak: a written progress, the hub's play button, one match of the real game.
TEST(GameRoot, MatchRunPlaysTheAskedStageGunAndModeThroughTheHub) {
    const struct Case {
        int stage;
        const char* gun;
        Model::SaveFile::GameMode mode;
    } cases[] = {{0, "Submachine Gun", Model::SaveFile::GameMode::Regular},
                 {4, "Shotgun", Model::SaveFile::GameMode::Regular},
                 {12, "Submachine Gun", Model::SaveFile::GameMode::Challenge}};
    for (const Case& c : cases) {
        MatchStart start;
        start.stage = c.stage;
        start.gun = c.gun;
        start.mode = c.mode;
        ScopedMatchSeed seeded(7);
        GameRoot root(MatchRootOptions({}, FreshFolder("match-" + std::to_string(c.stage)),
                                       DisplayKind::None, true, 7));
        ASSERT_TRUE(CheckMatchStart(*root.DesignerConfig(), start).empty());
        WriteMatchProgress(start);
        std::string gunInPlay;
        int backdropOrder = 0, lowestBoardOrder = 0;
        const int frames =
            c.mode == Model::SaveFile::GameMode::Challenge ? 60 * 60 * 3 : 60 * 60 * 20;
        const Gameplay::MatchSummary summary = PlayMatch(root, start, frames, [&](int) {
            if (root.Machine()->CurrentStateId() != static_cast<int>(MainMachineState::PLAYING))
                return;
            if (auto save = root.Machine()->GetData<Model::SaveFile::PersistentData>())
                gunInPlay = save->gameProgress.selectedGunId.value_or("");
            for (auto* s : root.Scene().FindObjectsOfType<engine::SpriteRenderer>()) {
                if (s->GetObject().Name() == "GameBackground")
                    backdropOrder = s->sortingOrder;
                else if (s->GetObject().GetComponentInParent<Gameplay::Board>())
                    lowestBoardOrder = std::min(lowestBoardOrder, s->sortingOrder);
            }
        });
        EXPECT_EQ(summary.mode, c.mode) << "the hub started another mode";
        // A challenge run counts its rounds from 1, and the automatic aim clears round after
        // round for longer than the run is given.
        if (c.mode == Model::SaveFile::GameMode::Challenge) {
            EXPECT_GE(summary.stage, 2) << summary.ToJson();
        } else {
            EXPECT_NE(summary.result, "unfinished") << c.stage;
            EXPECT_EQ(summary.stage, c.stage);
        }
        EXPECT_GT(summary.turns, 0);
        EXPECT_GT(summary.gameSeconds, 1.0);
        EXPECT_EQ(gunInPlay, c.gun) << c.stage;
        EXPECT_LT(backdropOrder, lowestBoardOrder) << "the backdrop hides the board after the hub";
    }
}

// The automatic aim calls both of Dash's backups on a stage where the pieces come close, pays
// for them with orbs, and the summary counts them with the powerups' damage.
TEST(GameRoot, AutoplayCallsBothBackupsWhenPiecesNearTheWall) {
    MatchStart start;
    start.stage = 23;
    start.orbs = 100;
    ScopedMatchSeed seeded(4);
    GameRoot root(MatchRootOptions({}, FreshFolder("match-backups"), DisplayKind::None, true, 4));
    WriteMatchProgress(start);
    const Gameplay::MatchSummary summary = PlayMatch(root, start, 60 * 60 * 20);
    EXPECT_EQ(summary.result, "victory");
    EXPECT_EQ(summary.character, "Dash");
    EXPECT_EQ(summary.backupsUsed, 2);
    EXPECT_EQ(summary.powerupRuns.count("powerup_rockets"), 1u);
    EXPECT_EQ(summary.powerupRuns.count("powerup_bomber"), 1u);
    EXPECT_GT(summary.powerupDamage, 0);
    const std::string json = summary.ToJson();
    EXPECT_NE(json.find("\"backups\":2"), std::string::npos) << json;
    EXPECT_NE(json.find("\"powerup_bomber\":1"), std::string::npos) << json;
}

TEST(GameRoot, BadMatchStartIsNamed) {
    GameRoot root(MatchRootOptions({}, FreshFolder("bad-start"), DisplayKind::None, false, 1));
    MatchStart gun;
    gun.gun = "Water Pistol";
    EXPECT_EQ(CheckMatchStart(*root.DesignerConfig(), gun), "no weapon named 'Water Pistol'");
    MatchStart character;
    character.character = "Nobody";
    EXPECT_EQ(CheckMatchStart(*root.DesignerConfig(), character), "no character named 'Nobody'");
}

TEST(GameRoot, UnreadableDesignerDataIsAClearErrorNotACrash) {
    const fs::path assets = FreshFolder("bad-assets");
    fs::create_directories(assets / "data");
    GameRootOptions o;
    o.launch.dataDir = FreshFolder("bad-assets-data");
    o.display = DisplayKind::None;
    o.assetsFolder = assets;
    try {
        GameRoot root(o);
        FAIL() << "built a game without designer data";
    } catch (const GameRootError& e) {
        EXPECT_NE(std::string(e.what()).find("designer data"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Ombrel::App

namespace Ombrel::App {
namespace {

// What the shipped waves put on the board of one match of the real game.
struct KindsSeen {
    int flyersArrived = 0;  // frames with a flying enemy in sight
    int flyersHidden = 0;   // frames with one still out of sight
    int blasts = 0;         // frames with a bomb's blast on the board
    int targets = 0;        // most targets on the board at once
    bool targetsOnShieldLayer = true;
    bool targetShowedItsHits = false;  // a target's look changed with a hit
    Gameplay::MatchSummary summary;
};

KindsSeen PlayAndLook(int stage, Model::SaveFile::GameMode mode, const std::string& folder,
                      int maxFrames) {
    MatchStart start;
    start.stage = stage;
    start.mode = mode;
    ScopedMatchSeed seeded(7);
    GameRoot root(MatchRootOptions({}, FreshFolder(folder), DisplayKind::None, true, 7));
    WriteMatchProgress(start);
    KindsSeen seen;
    seen.summary = PlayMatch(root, start, maxFrames, [&](int) {
        engine::Scene& scene = root.Scene();
        for (auto* f : scene.FindObjectsOfType<Gameplay::FlyingEnemyBehaviour>(true)) {
            seen.flyersArrived += f->IsPresent() ? 1 : 0;
            seen.flyersHidden += f->spawned ? 0 : 1;
        }
        seen.blasts += scene.FindObjectsOfType<Gameplay::EnemyBombExplosion>().empty() ? 0 : 1;
        const auto targets = scene.FindObjectsOfType<Gameplay::TargetBehaviour>();
        seen.targets = std::max(seen.targets, static_cast<int>(targets.size()));
        for (auto* t : targets) {
            const auto* piece = t->GetObject().GetComponentInParent<Gameplay::Piece>();
            seen.targetsOnShieldLayer = seen.targetsOnShieldLayer && piece &&
                                        piece->GetObject().Layer() == Gameplay::Layers::Shield;
            seen.targetShowedItsHits =
                seen.targetShowedItsHits || (t->ShownEntry() >= 0 && t->ShownEntry() < 2);
        }
    });
    return seen;
}

TEST(GameRoot, TheShippedWavesBringFlyersBombsAndChallengeTargets) {
    const KindsSeen regular =
        PlayAndLook(10, Model::SaveFile::GameMode::Regular, "kinds-regular", 60 * 60 * 20);
    EXPECT_NE(regular.summary.result, "unfinished");
    EXPECT_GT(regular.flyersHidden, 0) << "no flyer waiting out of sight";
    EXPECT_GT(regular.flyersArrived, 0) << "no flyer flew in";
    EXPECT_GT(regular.blasts, 0) << "no bomb went off";

    const KindsSeen challenge =
        PlayAndLook(12, Model::SaveFile::GameMode::Challenge, "kinds-challenge", 60 * 60 * 2);
    EXPECT_EQ(challenge.summary.mode, Model::SaveFile::GameMode::Challenge);
    EXPECT_GE(challenge.targets, 6);
    EXPECT_TRUE(challenge.targetsOnShieldLayer);
    EXPECT_TRUE(challenge.targetShowedItsHits);
}

}  // namespace
}  // namespace Ombrel::App

namespace Ombrel::App {
namespace {

// The poison's end-of-turn dose kills the last piece: the real game goes into the final kill
// with the gun cold, and nothing of the match moves after the win.
TEST(GameRoot, APoisonKillOfTheLastPieceNeverHandsTheGunBackDuringTheFinalKill) {
    for (std::uint32_t seed : {1u, 2u}) {
        MatchStart start;
        start.stage = 3;
        start.gun = "Venom Blaster";
        ScopedMatchSeed seeded(seed);
        GameRoot root(MatchRootOptions({}, FreshFolder("poison-" + std::to_string(seed)),
                                       DisplayKind::None, true, seed));
        WriteMatchProgress(start);
        int slowWhileAiming = 0;
        auto check = [&] {
            auto* view = root.Scene().FindObjectOfType<UI::PlayView>();
            const Gameplay::GameController* gc = view ? view->GameController.Get() : nullptr;
            if (gc && root.Scene().GetTime().TimeScale() < 1.0f && gc->IsPlayerTurn())
                ++slowWhileAiming;
        };
        const Gameplay::MatchSummary summary =
            PlayMatch(root, start, 60 * 60 * 20, [&](int) { check(); });
        EXPECT_EQ(summary.result, "victory") << seed;
        EXPECT_EQ(slowWhileAiming, 0) << "seed " << seed;
    }
}

// A full disk without root: the save's temporary file is a link to /dev/full, where every
// write fails with ENOSPC. The failed write removes the link, so the test lays it again
// before each frame for as long as the disk is to stay full.
class FullDisk {
public:
    explicit FullDisk(fs::path folder) : _link(std::move(folder) / "gamesave.save.tmp") { Fill(); }
    void Fill() {
        std::error_code ec;
        if (!fs::is_symlink(_link, ec))
            fs::create_symlink("/dev/full", _link, ec);
    }

private:
    fs::path _link;
};

TEST(GameRoot, AFullDiskTellsThePlayerAndTheSaveIsWrittenWhenSpaceReturns) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const fs::path folder = FreshFolder("full-disk");
    GameRootOptions o;
    o.launch.dataDir = folder;
    o.launch.offline = true;
    o.display = DisplayKind::Offscreen;
    GameRoot root(o);
    FullDisk disk(folder);
    auto shown = [&root]() -> std::string {
        auto* notice = root.Scene().FindObjectOfType<SaveProblemNotice>();
        auto* box = notice ? notice->Message() : nullptr;
        auto* text = box ? box->message.Get() : nullptr;
        return text ? text->GetText() : std::string();
    };
    int frames = 0;
    for (; frames < 60 * 30 && shown().empty(); ++frames) {
        disk.Fill();
        root.Frame();
    }
    EXPECT_EQ(shown(), "Your progress could not be saved: the disk is full");
    // Still full: the game plays on, nothing half-written appears and the box stays up.
    for (int i = 0; i < 60 * (SaveProblemNotice::kRetrySeconds + 1); ++i) {
        disk.Fill();
        root.Frame();
    }
    EXPECT_FALSE(fs::exists(folder / "gamesave.save"));
    EXPECT_EQ(shown(), "Your progress could not be saved: the disk is full");

    // Space returns: the next try writes the save and the message goes.
    std::error_code ec;
    fs::remove(folder / "gamesave.save.tmp", ec);
    for (int i = 0; i < 60 * (SaveProblemNotice::kRetrySeconds + 2); ++i)
        root.Frame();
    EXPECT_TRUE(fs::exists(folder / "gamesave.save"));
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(root.Scene().FindObjectOfType<SaveProblemNotice>()->Problem(),
              Model::SaveFile::SaveProblem::None);
}

}  // namespace
}  // namespace Ombrel::App
