// platform_host.h -- ties the desktop services (display, input, audio, images) to a
// scene's frames: at the start of each frame it reads the window's events into
// Input and clears the display; the scene's render hook draws; at the end of the
// frame it shows the picture. Attached scenes find the images (RenderSystem::Images)
// and the audio (SceneAudio) through their extensions. Window close and minimise / focus changes
// come out as QuitRequested() and the pause callback; so does the game's own QuitRequest.
//
//   PlatformHost host(config);
//   Scene scene;
//   host.Attach(scene);
//   FrameLoop loop(scene, clock);
//   while (!host.QuitRequested()) loop.RunFrame();
#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/platform/display.h"
#include "engine/platform/event_pump.h"
#include "engine/render/image_cache.h"
#include "engine/render/profile_readout.h"
#include "engine/scene/scene.h"

namespace engine {

struct PlatformConfig {
    DisplayConfig display;
    // Audio driver; empty uses the default device (headless displays use "dummy").
    std::string audioDriver;
    std::filesystem::path assetsFolder;
    // The mouse also shows as a finger in the touch list (touch-driven game code).
    bool mouseAsTouch = true;
    // Draws the frame profile and the renderer's counts over every frame.
    bool profileReadout = false;
};

class PlatformHost {
public:
    explicit PlatformHost(const PlatformConfig& config);
    ~PlatformHost();
    PlatformHost(const PlatformHost&) = delete;
    PlatformHost& operator=(const PlatformHost&) = delete;

    // Hooks the scene's frames (one scene at a time; attaching another detaches the first).
    void Attach(Scene& scene);
    void Detach();

    Display& GetDisplay() { return *_display; }
    Renderer& GetRenderer() { return _display->GetRenderer(); }
    Input& GetInput() { return _input; }
    AudioSystem& GetAudio() { return *_audio; }
    ImageCache& GetImages() { return _images; }
    AudioClipCache& GetClips() { return *_clips; }
    bool IsHeadless() const { return _display->IsHeadless(); }

    bool QuitRequested() const { return _quit; }
    void RequestQuit() { _quit = true; }
    bool Paused() const { return _paused; }
    // Called with true when the window is minimised or loses focus, false when back.
    std::function<void(bool paused)> onPauseChanged;
    // Called after the frame is drawn and before it is shown (screenshots).
    std::function<void()> onFrameDrawn;

private:
    void FrameStart();
    void FrameEnd();

    std::unique_ptr<Display> _display;
    std::unique_ptr<AudioSystem> _audio;
    std::unique_ptr<AudioClipCache> _clips;
    Input _input;
    EventPump _pump;
    ImageCache _images;
    bool _showProfile = false;
    std::unique_ptr<ProfileReadout> _readout;
    Scene* _scene = nullptr;
    SystemRegistration _startHook;
    SystemRegistration _endHook;
    bool _quit = false;
    bool _paused = false;
    bool _ownsSdl = false;
};

}  // namespace engine
