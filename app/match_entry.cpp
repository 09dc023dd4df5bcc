// match_entry.cpp -- one match from the command line.
#include "app/match_entry.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"
#include "engine/render/renderer.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/match/match_session.h"
#include "model/config/loader/designer_data.h"
#include "presentation/audio/default_pool.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::App {

namespace {
constexpr double kFrame = 1.0 / 60.0;
// A headless match without --frames stops after this much game time (a stuck run ends).
constexpr int kHeadlessFrameLimit = 60 * 60 * 30;
}  // namespace

void AddMatchFlags(CLI::App& app, MatchEntryOptions& o) {
    app.add_flag("--match", o.enabled, "Play one match over a default progress (development)");
    app.add_option("--stage", o.stage, "--match: the progress's stage (0-based)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--gun", o.gun, "--match: weapon id");
    app.add_option("--character", o.character, "--match: character id");
    app.add_option("--mode", o.mode, "--match: regular, endless, challenge or emergency")
        ->check(CLI::IsMember({"regular", "endless", "challenge", "emergency"}));
    app.add_flag("--autoplay", o.autoplay, "--match: the automatic aim plays");
    app.add_option("--seed", o.seed,
                   "--match --autoplay: seed of the aim and the waves' encounters");
    app.add_option("--screenshot-every", o.screenshotEvery,
                   "--match: write a PNG every N frames into DIR")
        ->expected(2)
        ->type_name("N DIR");
}

int RunMatch(const MatchEntryOptions& match, const Controllers::LaunchOptions& launch,
             std::shared_ptr<const Model::GameConfig> config) {
    if (!config->HasGun(match.gun)) {
        std::fprintf(stderr, "bounce-bastion: --gun: no weapon named '%s'\n", match.gun.c_str());
        return 2;
    }
    try {
        config->GetCharacter(match.character);
    } catch (const std::exception&) {
        std::fprintf(stderr, "bounce-bastion: --character: no character named '%s'\n",
                     match.character.c_str());
        return 2;
    }
    int every = 0;
    std::filesystem::path folder;
    if (!match.screenshotEvery.empty()) {
        try {
            every = std::stoi(match.screenshotEvery[0]);
        } catch (const std::exception&) {
            every = 0;
        }
        if (every <= 0) {
            std::fprintf(stderr,
                         "bounce-bastion: --screenshot-every: N must be a positive number\n");
            return 2;
        }
        folder = match.screenshotEvery[1];
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "bounce-bastion: --screenshot-every: cannot create %s: %s\n",
                         folder.string().c_str(), error.message().c_str());
            return 2;
        }
    }
    const bool headless = launch.headless;
    if (headless && !match.autoplay)
        std::fprintf(stderr,
                     "bounce-bastion: --match --headless without --autoplay: nobody aims\n");

    Gameplay::MatchSessionOptions o;
    o.stage = match.stage;
    o.gun = match.gun;
    o.character = match.character;
    o.mode = *Gameplay::ParseModeId(match.mode);
    o.autoplay = match.autoplay;
    o.seed = match.seed;

    // Drawing is only needed for a window or screenshots.
    std::optional<engine::PlatformHost> host;
    if (!headless || every > 0) {
        engine::PlatformConfig platform;
        platform.display.headless = headless;
        platform.display.title = "Bounce Bastion - match";
        platform.assetsFolder = std::filesystem::path(BB_DEFAULT_ASSETS_DIR);
        host.emplace(platform);
    }
    Gameplay::MatchSummary summary;
    {
        engine::Scene scene;
        if (host) {
            host->Attach(scene);
            Gameplay::MatchArt::Of(scene).SetImages(&host->GetImages(),
                                                    std::filesystem::path(BB_DEFAULT_ASSETS_DIR));
        }
        Gameplay::MatchSession session(scene, config, o);
        // Sound in a window: every designer sound event in one pool, the match's music.
        if (host && !host->IsHeadless()) {
            try {
                auto data =
                    Model::LoadDesignerData(std::filesystem::path(BB_DEFAULT_ASSETS_DIR) / "data");
                Util::SfxManager* sfx = Util::SfxManager::Instance(scene);
                sfx->SetAudioPools({Util::DefaultAudioPool(data.audioEvents)});
                session.Controller().playMusic = [sfx](const std::string& clip) {
                    sfx->PlayMusic(sfx->Clip(clip));
                };
                Gameplay::MatchFeedback::Of(scene).playSfx =
                    [sfx](const Model::Gameplay::AudioEvent& e) { sfx->Play(&e); };
                Gameplay::MatchFeedback::Of(scene).playShake =
                    [&scene](const Model::Gameplay::ShakePreset& s) { s.Shake(scene); };
            } catch (const std::exception& e) {
                std::fprintf(stderr, "bounce-bastion: no sound: %s\n", e.what());
            }
        }
        std::optional<engine::ScreenshotRecorder> shots;
        if (host && every > 0) {
            engine::ScreenshotPlan plan;
            plan.folder = folder;
            plan.every = every;
            plan.prefix = "match";
            shots.emplace(host->GetRenderer(), plan);
            host->onFrameDrawn = [&shots] { shots->OnFrameDrawn(); };
        }
        session.Begin();
        const int limit = launch.frames ? *launch.frames : kHeadlessFrameLimit;
        if (!host || host->IsHeadless()) {
            engine::VirtualClock clock;
            engine::FrameLoop loop(scene, clock);
            summary = Gameplay::RunHeadless(session, loop, limit);
        } else {
            session.SetInput(&host->GetInput());
            engine::RealClock clock;
            engine::FrameLoop loop(scene, clock);
            loop.SetTargetFrameRate(60);
            int frames = 0;
            while (!host->QuitRequested() && (!launch.frames || frames < *launch.frames)) {
                loop.RunFrame();
                ++frames;
            }
            summary = session.Summary();
            summary.frames = frames;
        }
        if (shots)
            std::fprintf(stderr, "bounce-bastion: wrote %d screenshots to %s\n",
                         static_cast<int>(shots->Saved().size()), folder.string().c_str());
        if (host) {
            host->onFrameDrawn = {};
            host->Detach();
        }
    }
    std::printf("%s\n", summary.ToJson().c_str());
    return 0;
}

}  // namespace Ombrel::App
