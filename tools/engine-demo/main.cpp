// engine-demo -- opens a sample scene in a window, or renders it headless and saves
// screenshots. Runs until the window closes (or for --frames frames).
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/frame_pacer.h"
#include "engine/samples/sample.h"

namespace {

constexpr float kFixedDelta = 1.0f / 60.0f;  // headless runs on a virtual clock
constexpr int kDefaultHeadlessFrames = 60;
constexpr int kDemoFrames[] = {1, 30, 90};  // frames the --demo run captures

struct Options {
    std::string sample = "gallery";
    bool headless = false;
    int frames = -1;
    std::string screenshot;
    bool demo = false;
    std::string screenshotDir;
    int width = 540;
    int height = 1110;
    bool requireWindow = false;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Engine demo: the engine's sample scenes"};
    app.add_option("--sample", o.sample, "sample scene to open (gallery)");
    app.add_flag("--headless", o.headless, "render offscreen without a window");
    app.add_option("--frames", o.frames, "frames to run, then quit");
    app.add_option("--screenshot", o.screenshot, "save the last frame as PNG here");
    app.add_flag("--demo", o.demo, "render a few frames and save them into --screenshot-dir");
    app.add_option("--screenshot-dir", o.screenshotDir, "folder for --demo screenshots");
    app.add_option("--width", o.width, "window width in pixels");
    app.add_option("--height", o.height, "window height in pixels");
    app.add_flag("--require-window", o.requireWindow,
                 "fail instead of falling back to headless (smoke tests)");
    CLI11_PARSE(app, argc, argv);

    if (o.demo) {
        o.headless = true;
        if (o.screenshotDir.empty())
            o.screenshotDir = "screenshots";
        o.frames = kDemoFrames[std::size(kDemoFrames) - 1];
    }
    if (o.headless && o.frames < 0)
        o.frames = kDefaultHeadlessFrames;

    SDL_SetMainReady();
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "engine-demo: SDL failed: %s\n", SDL_GetError());
        return 1;
    }
    engine::DisplayConfig displayConfig;
    displayConfig.headless = o.headless;
    displayConfig.width = o.width;
    displayConfig.height = o.height;
    displayConfig.title = "Engine demo";
    auto display = engine::Display::Create(displayConfig);
    if (o.requireWindow && display->IsHeadless()) {
        std::fprintf(stderr, "engine-demo: no window could be opened\n");
        return 3;
    }
    engine::AudioConfig audioConfig;
    if (display->IsHeadless())
        audioConfig.driver = "dummy";
    engine::AudioSystem audio(audioConfig);
    engine::Input input;
    engine::EventPump pump;
    engine::FramePacer pacer;
    engine::ImageCache images(engine::AssetsFolder());

    engine::SampleContext context{display->GetRenderer(), input, audio, images,
                                  display->ScreenSize()};
    auto sample = engine::CreateSample(o.sample, context);
    if (!sample) {
        std::fprintf(stderr, "engine-demo: no sample named '%s'\n", o.sample.c_str());
        return 2;
    }

    Uint64 last = SDL_GetPerformanceCounter();
    bool paused = false;
    for (int frame = 1; o.frames < 0 || frame <= o.frames; ++frame) {
        input.BeginFrame();
        bool quit = false;
        for (engine::AppEvent e : pump.Pump(*display, input)) {
            if (e == engine::AppEvent::Quit)
                quit = true;
            if (e == engine::AppEvent::Pause)
                paused = true;
            if (e == engine::AppEvent::Resume)
                paused = false;
        }
        if (quit)
            break;
        float dt = kFixedDelta;
        if (!display->IsHeadless()) {
            Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
            last = now;
            if (paused)
                dt = 0.0f;
        }
        context.screenSize = display->ScreenSize();
        sample->Update(context, dt);
        display->BeginFrame(sample->ClearColor());
        sample->Render(context);
        if (o.demo) {
            for (int shot : kDemoFrames) {
                if (shot != frame)
                    continue;
                auto file = std::filesystem::path(o.screenshotDir) /
                            ("engine-demo-" + o.sample + "-" + std::to_string(frame) + ".png");
                if (display->GetRenderer().SaveScreenshot(file)) {
                    std::printf("engine-demo: wrote %s\n",
                                std::filesystem::absolute(file).string().c_str());
                }
            }
        }
        if (!o.screenshot.empty() && frame == o.frames) {
            if (!display->GetRenderer().SaveScreenshot(o.screenshot))
                return 1;
            std::printf("engine-demo: wrote %s\n",
                        std::filesystem::absolute(o.screenshot).string().c_str());
        }
        display->GetRenderer().EndFrame();
        display->Present();
        if (!display->IsHeadless())
            pacer.Wait();
    }
    if (o.demo) {
        std::printf("engine-demo: screenshots are in %s\n",
                    std::filesystem::absolute(o.screenshotDir).string().c_str());
    }
    sample.reset();
    display.reset();
    SDL_Quit();
    return 0;
}
