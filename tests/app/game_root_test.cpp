// The composition root headless: the same game the window runs, on the virtual clock, with the
// automatic aim as the hand. What the window test checks in pixels, checked here in the scene.
#include "app/game_root.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/match_run.h"
#include "app/shell/app_entry_point.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/folders.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "gameplay/board/board.h"
#include "gameplay/common/match_feedback.h"
#include "model/progress/persistent_data.h"
#include "tests/app/game_root_steps.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;

fs::path FreshFolder(const std::string& name) {
    return Testing::FreshFolder("root", name);
}
using Testing::RunUntil;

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
        const Gameplay::MatchSummary summary = PlayMatch(root, start, 60 * 60 * 20, [&](int) {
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
        EXPECT_NE(summary.result, "unfinished") << c.stage;
        EXPECT_EQ(summary.stage, c.stage);
        EXPECT_EQ(summary.mode, c.mode);
        EXPECT_GT(summary.turns, 0);
        EXPECT_GT(summary.gameSeconds, 1.0);
        EXPECT_EQ(gunInPlay, c.gun) << c.stage;
        EXPECT_LT(backdropOrder, lowestBoardOrder) << "the backdrop hides the board after the hub";
    }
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
