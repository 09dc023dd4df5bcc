// platform_host.cpp -- the per-frame glue between SDL and a scene.
#include "engine/platform/platform_host.h"

#include <SDL.h>

#include "engine/audio/scene_audio.h"
#include "engine/core/log.h"
#include "engine/platform/quit_request.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Owns the display, audio, caches and input, and lends them to one scene at a time through that
// scene's extensions. Two hooks bracket each frame: the first pumps events and clears the display,
// the last shows the picture. Quit and pause states collect here for the main loop to read. An
// attached scene must stay alive until Detach, which takes back every pointer lent to it.
constexpr int kPresentOrder = 1000;  // after everything else at the frame's end
}

PlatformHost::PlatformHost(const PlatformConfig& config)
    : _images(config.assetsFolder), _showProfile(config.profileReadout) {
    // Tells SDL that the program supplies its own main; it must come before SDL_Init.
    SDL_SetMainReady();
    // SDL_WasInit(0) reports all running subsystems. Only when there are none does the host start
    // SDL and later call SDL_Quit, so an embedding program keeps its own SDL session.
    if (SDL_WasInit(0) == 0)
        _ownsSdl = SDL_Init(0) == 0;
    _display = Display::Create(config.display);
    AudioConfig audio;
    audio.driver =
        _display->IsHeadless() && config.audioDriver.empty() ? "dummy" : config.audioDriver;
    _audio = std::make_unique<AudioSystem>(audio);
    _clips = std::make_unique<AudioClipCache>(*_audio, config.assetsFolder);
    _pump.SetMouseAsTouch(config.mouseAsTouch);
}

PlatformHost::~PlatformHost() {
    // The scene lets go of the services before they die. The clip cache goes before the audio
    // system it was built on, and SDL_Quit runs after the display has closed.
    Detach();
    _clips.reset();
    _audio.reset();
    _display.reset();
    if (_ownsSdl)
        SDL_Quit();
}

void PlatformHost::Attach(Scene& scene) {
    Detach();
    _scene = &scene;
    RenderSystem::Of(scene).SetRenderer(&_display->GetRenderer());
    RenderSystem::Of(scene).SetImages(&_images);
    SceneAudio::Of(scene).SetSystem(_audio.get());
    SceneAudio::Of(scene).SetClips(_clips.get());
    ui::UiSystem::Of(scene).SetInput(&_input);
    if (_showProfile) {
        _readout = std::make_unique<ProfileReadout>(scene);
        RenderSystem::Of(scene).AddOverlay(_readout.get());
    }
    // The hooks capture this, so they must be reset before the host goes away; Detach does that.
    _startHook = scene.AddSystem(FramePhase::FrameStart, system_order::kInput, "platform input",
                                 [this] { FrameStart(); });
    _endHook = scene.AddSystem(FramePhase::FrameEnd, kPresentOrder, "platform present",
                               [this] { FrameEnd(); });
}

void PlatformHost::Detach() {
    // With no scene attached this does nothing, which is what the first Attach relies on.
    if (_scene == nullptr)
        return;
    _startHook.Reset();
    _endHook.Reset();
    if (_readout) {
        // The render system holds a raw pointer to the readout, so it is unregistered before it is
        // freed.
        RenderSystem::Of(*_scene).RemoveOverlay(_readout.get());
        _readout.reset();
    }
    RenderSystem::Of(*_scene).SetRenderer(nullptr);
    RenderSystem::Of(*_scene).SetImages(nullptr);
    SceneAudio::Of(*_scene).SetSystem(nullptr);
    SceneAudio::Of(*_scene).SetClips(nullptr);
    ui::UiSystem::Of(*_scene).SetInput(nullptr);
    _scene = nullptr;
}

void PlatformHost::FrameStart() {
    // Input's new frame begins before the pump, so the events read next count for this frame.
    _input.BeginFrame();
    for (AppEvent e : _pump.Pump(*_display, _input)) {
        switch (e) {
            case AppEvent::Quit:
                _quit = true;
                break;
            case AppEvent::Pause:
            case AppEvent::Resume:
                _paused = e == AppEvent::Pause;
                if (onPauseChanged)
                    onPauseChanged(_paused);
                break;
        }
    }
    _display->BeginFrame(Color::Black());
}

void PlatformHost::FrameEnd() {
    // The game's request is read only here, so the frame in which it was made is still finished
    // and shown.
    if (QuitRequest::Of(*_scene).Requested())
        _quit = true;
    // Comes before Present because SDL does not keep the back buffer's contents after presenting.
    if (onFrameDrawn)
        onFrameDrawn();
    _display->GetRenderer().EndFrame();
    _display->Present();
}

}  // namespace engine
