// engine-demo -- opens a sample scene in a window, or renders it headless and saves
// screenshots. Runs until the window closes (or for --frames frames).
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/cli/command_line.h"
#include "engine/platform/platform_host.h"
#include "engine/platform/screenshot_recorder.h"
#include "engine/samples/sample.h"
#include "engine/scene/clock.h"
#include "engine/scene/frame_loop.h"

namespace {

// Command-line options fill an Options value, from which main sets up a platform host, one sample
// scene and a frame loop. The loops step the scene and decide when to stop; the host calls back
// after a drawn frame, and that callback counts frames and takes the screenshots. Headless runs
// step a virtual clock for a set number of frames, while windowed runs follow the real clock until
// quit or the frame limit. A failed screenshot does not stop the run but turns the exit code to 1.
constexpr double kFixedDelta = 1.0 / 60.0;  // headless runs on a virtual clock
constexpr int kDefaultHeadlessFrames = 60;
constexpr int kDemoFrames[] = {1, 30, 90};  // frames the --demo run captures

struct Options {
    std::string sample = "gallery";
    bool headless = false;
    // Negative means no limit in a window; a --headless run replaces it, since no window is there
    // to be closed.
    int frames = -1;
    std::string screenshot;
    bool demo = false;
    std::string screenshotDir;
    int screenshotEvery = 0;
    int width = 540;
    int height = 1110;
    bool requireWindow = false;
};

bool Save(engine::Renderer& renderer, const std::filesystem::path& file) {
    if (!renderer.SaveScreenshot(file))
        return false;
    std::printf("engine-demo: wrote %s\n", std::filesystem::absolute(file).string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    engine::cli::CommandLine app{"Engine demo: the engine's sample scenes"};
    app.AddOption("--sample", o.sample, "sample scene to open (gallery)");
    app.AddFlag("--headless", o.headless, "render offscreen without a window");
    app.AddOption("--frames", o.frames, "frames to run, then quit");
    app.AddOption("--screenshot", o.screenshot, "save the last frame as PNG here");
    app.AddFlag("--demo", o.demo,
                "render a few frames headless and save them into --screenshot-dir");
    app.AddOption("--screenshot-dir", o.screenshotDir,
                  "folder for --demo and --screenshot-every screenshots");
    app.AddOption("--screenshot-every", o.screenshotEvery,
                  "save every Nth frame into --screenshot-dir");
    app.AddOption("--width", o.width, "window width in pixels");
    app.AddOption("--height", o.height, "window height in pixels");
    app.AddFlag("--require-window", o.requireWindow,
                "fail instead of falling back to headless (smoke tests)");
    // Parse yields a value when the program should end at once, and that value is the exit code.
    if (auto exit = app.Parse(argc, argv))
        return *exit;

    if (o.demo) {
        o.headless = true;
        if (o.screenshotDir.empty())
            o.screenshotDir = "screenshots";
        // Overrides --frames. The last entry sets the length of the run, 90 here, so kDemoFrames
        // must stay in ascending order or the larger entries would not be reached.
        o.frames = kDemoFrames[std::size(kDemoFrames) - 1];
    }
    // Comes after the --demo block, which has already set its own length. An explicit --frames 0
    // is kept.
    if (o.headless && o.frames < 0)
        o.frames = kDefaultHeadlessFrames;

    engine::PlatformConfig config;
    config.display.headless = o.headless;
    config.display.width = o.width;
    config.display.height = o.height;
    config.display.title = "Engine demo";
    config.assetsFolder = engine::AssetsFolder();
    engine::PlatformHost host(config);
    // Asks the host, not o.headless, because the host can end up headless when a window was
    // wanted.
    if (o.requireWindow && host.IsHeadless()) {
        std::fprintf(stderr, "engine-demo: no window could be opened\n");
        return 3;
    }

    auto scene = std::make_unique<engine::Scene>();
    host.Attach(*scene);
    engine::SampleContext context{host.GetImages(), host.GetAudio()};
    if (!engine::BuildSample(o.sample, *scene, context)) {
        std::fprintf(stderr, "engine-demo: no sample named '%s'\n", o.sample.c_str());
        return 2;
    }

    int frame = 0;
    bool failed = false;
    engine::ScreenshotPlan series;
    if (o.screenshotEvery > 0) {
        series.folder = o.screenshotDir.empty() ? "screenshots" : o.screenshotDir;
        series.every = o.screenshotEvery;
        series.prefix = "engine-demo-" + o.sample;
    }
    engine::ScreenshotRecorder recorder(host.GetRenderer(), series);
    // Captures by reference, so the counter, the failure flag and the recorder must outlive the
    // last frame drawn.
    host.onFrameDrawn = [&] {
        // Counted before the comparisons below, so the first drawn frame is 1, as in kDemoFrames
        // and --frames.
        ++frame;
        recorder.OnFrameDrawn();
        if (o.demo) {
            for (int shot : kDemoFrames) {
                if (shot == frame) {
                    // With |= Save still runs after an earlier failure, and that failure is kept.
                    failed |= !Save(host.GetRenderer(), std::filesystem::path(o.screenshotDir) /
                                                            ("engine-demo-" + o.sample + "-" +
                                                             std::to_string(frame) + ".png"));
                }
            }
        }
        if (!o.screenshot.empty() && frame == o.frames)
            failed |= !Save(host.GetRenderer(), o.screenshot);
    };

    if (host.IsHeadless()) {
        engine::VirtualClock clock;
        engine::FrameLoop loop(*scene, clock);
        for (int i = 0; i < o.frames && !host.QuitRequested(); ++i)
            loop.StepFrame(kFixedDelta);
    } else {
        engine::RealClock clock;
        engine::FrameLoop loop(*scene, clock);
        loop.SetTargetFrameRate(engine::kDefaultTargetFrameRate);
        // Compares the callback's count of drawn frames, so a pass that drew nothing would not use
        // up the limit.
        while (!host.QuitRequested() && (o.frames < 0 || frame < o.frames))
            loop.RunFrame();
    }
    for (const auto& file : recorder.Saved())
        std::printf("engine-demo: wrote %s\n", std::filesystem::absolute(file).string().c_str());
    // The recorder keeps its own failure state, so it has to be merged before the exit code is
    // chosen.
    failed |= recorder.Failed();
    if (o.demo) {
        std::printf("engine-demo: screenshots are in %s\n",
                    std::filesystem::absolute(o.screenshotDir).string().c_str());
    }
    // The host was given a reference to the scene, so the tie is cut before the scene is freed.
    host.Detach();
    scene.reset();
    return failed ? 1 : 0;
}
