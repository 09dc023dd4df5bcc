// board-preview -- the match's playfield with the real art and designer data: a board of
// pieces (shields, bombs, a boss), the shooter with a chosen gun, aim lines and bullets. Plays
// with the mouse in a window (aim, release to fire; falling bullets end at the bottom), or
// renders a scripted shot headless and saves screenshots. A look-and-feel check of the board,
// not the match: there are no turns, no waves and no wall damage here.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/cli/command_line.h"
#include "engine/core/random.h"
#include "engine/platform/platform_host.h"
#include "engine/render/renderer.h"
#include "engine/samples/sample.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "gameplay/board/piece.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_config.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/look/board_scene.h"
#include "gameplay/look/match_templates.h"
#include "gameplay/shooting/bullet.h"
#include "model/config/loader/designer_data.h"

namespace {

using namespace Ombrel;
using namespace Ombrel::Gameplay;

// Fixed step of the headless run: 60 frames are one second of game time, however long they take to
// draw.
constexpr double kFrame = 1.0 / 60.0;

struct Options {
    std::string gun = "Shotgun";
    std::string character = "Dash";
    int stage = 3;
    bool headless = false;
    std::string screenshotDir;
    int width = 720;
    int height = 1480;
    // The aim point is used by the scripted headless shot; in a window the mouse aims.
    float aimX = -1.2f;
    float aimY = 2.0f;
};

// Keeps the preview going: pieces die, bullets end at the bottom, the shooter may aim again.
class PreviewDriver final : public engine::Component {
public:
    PreviewDriver() = default;
    PreviewDriver(const PreviewDriver&) = delete;
    // Stays null in a headless run, where the script in main feeds the player instead of Update.
    engine::Input* input = nullptr;
    // Points to main's local and must be set before the first frame, since Start and Update use it
    // unchecked.
    BoardScene* board = nullptr;
    std::vector<Subscription> subscriptions;

    // Hooks up one piece: a hit spawns a short-lived effect, and damage that uses up the health
    // removes the piece. Called once per piece by FillBoard, after the piece is initialised.
    void Watch(Piece& piece) {
        engine::Handle<Piece> h(&piece);
        subscriptions.push_back(
            piece.OnPieceAttacked.Subscribe([](Piece& p, Bullet* b, engine::Vector3 at) {
                engine::SceneObject& fx =
                    ObjectTemplates::Of(p.GetScene()).Instantiate(TemplateNames::HIT_EFFECT);
                fx.GetTransform().SetPosition(at);
                // An attack may come without a bullet; the effect then keeps the rotation it was
                // created with.
                if (b)
                    fx.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, b->Rotation()});
                engine::Destroy(&fx, 0.25f);
            }));
        subscriptions.push_back(piece.OnPieceDamaged.Subscribe([h](Piece& p) {
            // Damage that leaves health is ignored here, and the handle is checked before the
            // dying piece is touched.
            if (p.Health() > 0 || !h.Get())
                return;
            // The gold is laid out while the piece still exists. Die() is evaluated before Destroy
            // is entered, and its result is passed on the way 0.25f is for the hit effect.
            p.LayoutGoldReward(p.GoldReward());
            engine::Destroy(&p.GetObject(), p.Die());
        }));
    }
    void Start() override {
        subscriptions.push_back(
            board->wallController.Get()->OnBulletTouchedWall.Subscribe([](Bullet& b) {
                // Touching the wall ends a bullet only if it is returning; other bullets fly on.
                if (b.IsReturning())
                    engine::Destroy(&b.GetObject());
            }));
    }
    void Update() override {
        Player* player = board->player.Get();
        if (!player)
            return;
        // A shot counts as running until the last bullet has left the scene, not just until the
        // gun stops firing. The player is switched off for that time and on again in the first
        // frame without bullets, so shots cannot overlap.
        const bool busy = player->IsShooting() || !GetScene().FindObjectsOfType<Bullet>().empty();
        player->SetEnabled(!busy);
        if (input && !busy)
            player->UpdateInput(*input);
    }
};

void FillBoard(engine::Scene& scene, BoardScene& board, const Model::DesignerData& data, int stage,
               PreviewDriver& driver) {
    // Linear search by name; an unknown name gives an empty asset, which the loop below skips. An
    // enemy missing from the data thus leaves a gap on the board instead of stopping the preview.
    auto find = [&](const std::string& name) {
        for (const auto& e : data.enemies)
            if (e->name == name)
                return e;
        return Model::Gameplay::Asset<Model::Gameplay::Enemy>();
    };
    struct Cell {
        const char* enemy;
        int row, col;
        bool shield, bomb;
    };
    // The numbers are row and column, the flags shield and bomb: the last entry is a tough piece
    // in row 4, column 2 with both.
    const Cell cells[] = {
        {"enemy_normal", 0, 0, false, false}, {"enemy_tough", 0, 2, true, false},
        {"enemy_normal", 0, 5, false, true},  {"enemy_boss", 1, 2, false, false},
        {"enemy_flying", 1, 0, false, false}, {"enemy_normal", 1, 5, true, false},
        {"enemy_tough", 2, 1, false, true},   {"enemy_normal", 2, 4, false, false},
        {"enemy_target", 3, 3, false, false}, {"enemy_backup_box", 3, 0, false, false},
        {"enemy_normal", 4, 5, false, false}, {"enemy_tough", 4, 2, true, true},
    };
    for (const Cell& c : cells) {
        auto enemy = find(c.enemy);
        if (!enemy)
            continue;
        engine::SceneObject& obj = ObjectTemplates::Of(scene).Instantiate(
            TemplateNames::PIECE, &board.pieces.Get()->GetTransform());
        Piece& piece = *obj.GetComponent<Piece>();
        Model::Gameplay::EnemySpawn spawn;
        spawn.Type = enemy;
        spawn.Shielded = c.shield;
        spawn.Exploding = c.bomb;
        // The column is added to the stage, so pieces of one kind differ across the board: with
        // stage 3, the piece in column 5 is initialised for stage 8.
        piece.Initialize(spawn, stage + c.col, c.row, c.col, *board.board.Get());
        piece.isBoss = enemy->IsBoss();
        driver.Watch(piece);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    engine::cli::CommandLine app{"Board preview: the playfield with its art"};
    app.AddOption("--gun", o.gun, "weapon id");
    app.AddOption("--character", o.character, "character id");
    app.AddOption("--stage", o.stage, "stage the pieces are made for (look and health)");
    app.AddFlag("--headless", o.headless, "render a scripted shot offscreen");
    app.AddOption("--screenshot-dir", o.screenshotDir, "folder for the headless screenshots");
    app.AddOption("--width", o.width, "pixels");
    app.AddOption("--height", o.height, "pixels");
    app.AddOption("--aim-x", o.aimX, "headless aim point x (world units)");
    app.AddOption("--aim-y", o.aimY, "headless aim point y (world units)");
    if (auto exit = app.Parse(argc, argv))
        return *exit;

    const std::filesystem::path assets = engine::AssetsFolder();
    Model::DesignerData data;
    try {
        data = Model::LoadDesignerData(assets / "data");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "board-preview: %s\n", e.what());
        return 2;
    }
    Model::GameConfig config = data.config;
    config.Initialize();
    // Checked up front because an unknown gun ends the run, whereas an unknown character is
    // replaced further down.
    if (!config.HasGun(o.gun)) {
        std::fprintf(stderr, "board-preview: no gun named '%s'\n", o.gun.c_str());
        return 2;
    }

    engine::PlatformConfig platform;
    platform.display.headless = o.headless;
    platform.display.width = o.width;
    platform.display.height = o.height;
    platform.display.title = "Board preview";
    platform.assetsFolder = assets;
    engine::PlatformHost host(platform);

    // Seeded with the stage, so runs for the same stage start from the same random state.
    engine::Random::InitState(o.stage);
    auto scene = std::make_unique<engine::Scene>();
    host.Attach(*scene);
    MatchArt::Of(*scene).SetImages(&host.GetImages(), assets);
    // Relative to a height of 2960: the default 1480 gives a scale of 0.5.
    MatchArt::Of(*scene).SetRasterScale(static_cast<float>(o.height) / 2960.0f);
    // The scene keeps a pointer to this local, so `config` must outlive the scene.
    MatchConfig::Of(*scene).config = &config;
    // Must come before FillBoard, which instantiates the piece template.
    RegisterMatchTemplates(*scene, config);
    BoardScene board = BuildBoardScene(*scene);

    Model::Gameplay::Asset<Model::Gameplay::Character> character;
    try {
        character = config.GetCharacter(o.character);
    } catch (const std::exception&) {
        // An unknown id falls back to the first character. Without any characters the pointer is
        // null, and the background and character setup below is skipped.
        character = config.Characters.empty() ? nullptr : config.Characters.front();
    }
    if (character) {
        board.boardBackground.Get()->sprite =
            MatchArt::Of(*scene).Sprite(character->gameBackground);
        board.player.Get()->InitializeCharacter(*character);
    }
    const auto gun = config.GetGun(o.gun);
    board.player.Get()->InitializeGun(
        gun, 2, 0, config.DisplayConfig.BulletsDisplayConfig.ForPowerLevel(2), false);

    engine::SceneObject& driverObj = scene->CreateObject("PreviewDriver");
    PreviewDriver& driver = driverObj.AddComponent<PreviewDriver>();
    driver.board = &board;
    FillBoard(*scene, board, data, o.stage, driver);

    int failed = 0;
    if (host.IsHeadless()) {
        // The clock is advanced by the fixed step rather than real time, so a given frame number
        // means the same game time on a fast or a slow machine.
        engine::VirtualClock clock;
        engine::FrameLoop loop(*scene, clock);
        const std::filesystem::path dir = o.screenshotDir.empty() ? "." : o.screenshotDir;
        std::filesystem::create_directories(dir);
        // A failed save is counted rather than ending the run, so the other pictures are still
        // attempted; the count decides the exit code.
        auto shot = [&](const char* name) {
            const auto file = dir / (std::string("board-preview-") + name + ".png");
            if (host.GetRenderer().SaveScreenshot(file))
                std::printf("board-preview: wrote %s\n", file.string().c_str());
            else
                ++failed;
        };
        // Declared outside the loop because the draw callback reads it by reference to know which
        // frame was just drawn.
        int frame = 0;
        std::chrono::steady_clock::time_point renderStart;
        host.onFrameDrawn = [&] {
            if (frame == 30)
                shot("aim");
            if (frame == 118)
                shot("hits");
            if (frame == 75)
                shot("flight");
            if (frame == 150)
                shot("bounces");
        };
        Player& player = *board.player.Get();
        const auto t0 = std::chrono::steady_clock::now();
        // The script imitates a mouse: press at frame 10, hold through 39, release at 40. The
        // "aim" picture at 30 therefore shows the held aim, and "flight" at 75 comes 35 frames,
        // about 0.58 s, after the release.
        for (frame = 0; frame <= 150; ++frame) {
            if (frame == 10)
                player.UpdateInputWorld(true, true, false, {o.aimX, o.aimY});
            else if (frame > 10 && frame < 40)
                player.UpdateInputWorld(false, true, false, {o.aimX, o.aimY});
            else if (frame == 40)
                player.UpdateInputWorld(false, false, true, {o.aimX, o.aimY});
            loop.StepFrame(kFrame);
            // Taken once frame 50 is done, which leaves frames 51 to 150, the 100 frames that the
            // average below divides by.
            if (frame == 50)
                renderStart = std::chrono::steady_clock::now();
        }
        const auto t1 = std::chrono::steady_clock::now();
        // Frames 51..150 hold no SVG loading and one screenshot: a rough cost of a drawn frame.
        std::printf(
            "board-preview: %.2f ms per frame (frames 51-150, screenshots included), %.0f ms in "
            "all\n",
            std::chrono::duration<double, std::milli>(t1 - renderStart).count() / 100.0,
            std::chrono::duration<double, std::milli>(t1 - t0).count());
    } else {
        // Setting the input here is what lets the driver pass the mouse on to the player.
        driver.input = &host.GetInput();
        engine::RealClock clock;
        engine::FrameLoop loop(*scene, clock);
        loop.SetTargetFrameRate(engine::kDefaultTargetFrameRate);
        while (!host.QuitRequested())
            loop.RunFrame();
    }
    // The host lets go of the scene before the scene is destroyed.
    host.Detach();
    // Destroyed by hand while `board` still exists: the driver in the scene points to it, and at
    // the end of main `board`, declared later, would go first.
    scene.reset();
    return failed ? 1 : 0;
}
