// audio_system.cpp -- opening SDL_mixer with the dummy fallback.
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/audio_state.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Opens the audio device through SDL_mixer and runs the AudioState that voices share. The
// constructor tries the configured driver, then the dummy, fills the state, adds the groups and
// makes the music voice last. Voices borrow channels from a free list and hold the state weakly;
// clearing `open` in the destructor ends their calls into SDL_mixer.
constexpr const char* kDummyDriver = "dummy";
constexpr int kChannelGrowth = 8;

bool OpenDevice(const AudioConfig& config, const std::string& driver) {
    if (!driver.empty())
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(config.frequency, MIX_DEFAULT_FORMAT, config.channels,
                      config.bufferSamples) != 0) {
        // Balances the init above, so the next attempt can start SDL audio afresh with another
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

int AudioState::AcquireChannel() {
    if (!open)
        return -1;
    if (freeChannels.empty()) {
        int before = allocatedChannels;
        allocatedChannels = Mix_AllocateChannels(allocatedChannels + kChannelGrowth);
        // Pushed from the highest down because pop_back takes the last: growing from 0 to 8 pushes
        // 7 to 0, and the first caller gets channel 0.
        for (int c = allocatedChannels - 1; c >= before; --c)
            freeChannels.push_back(c);
        if (freeChannels.empty())
            return -1;
    }
    int channel = freeChannels.back();
    freeChannels.pop_back();
    return channel;
}

void AudioState::ReleaseChannel(int channel) {
    if (!open || channel < 0)
        return;
    // Halted before it returns to the list, or its next owner would inherit a sound still playing.
    Mix_HaltChannel(channel);
    freeChannels.push_back(channel);
}

void AudioState::ApplyVolumes() {
    for (Voice* v : voices)
        v->ApplyVolume();
}

AudioSystem::AudioSystem(const AudioConfig& config) : _state(std::make_shared<AudioState>()) {
    bool open = OpenDevice(config, config.driver);
    if (!open && config.driver != kDummyDriver) {
        Log::Warning(std::string("AudioSystem: no sound device (") + SDL_GetError() +
                     "); playing silently through the dummy driver");
        open = OpenDevice(config, kDummyDriver);
    }
    if (!open) {
        Log::Error(std::string("AudioSystem: audio unavailable: ") + SDL_GetError());
    } else {
        const char* driver = SDL_GetCurrentAudioDriver();
        _state->driver = driver != nullptr ? driver : "";
        Uint16 format = 0;
        Mix_QuerySpec(&_state->frequency, &format, &_state->channels);
        Mix_Init(MIX_INIT_OGG);
        _state->allocatedChannels = Mix_AllocateChannels(0);
        for (int c = _state->allocatedChannels - 1; c >= 0; --c)
            _state->freeChannels.push_back(c);
        _state->open = true;
    }
    Mixer& mixer = _state->mixer;
    mixer.ExposeParameter("SfxVolume", mixer.AddGroup("Sfx"));
    mixer.ExposeParameter("MusicVolume", mixer.AddGroup("Music"));
    AudioState* state = _state.get();
    // Captures a bare pointer because the callback lives inside this very state; a shared_ptr
    // would be a cycle that keeps the state alive for ever.
    mixer.SetChangedCallback([state] { state->ApplyVolumes(); });
    // Comes after the groups, since MusicGroup dereferences what FindGroup returns, and after
    // `open` is set, since a closed state gives a voice channel -1.
    _music = std::make_unique<Voice>(*this, &MusicGroup());
    _music->SetLoop(true);
}

AudioSystem::~AudioSystem() {
    // Goes first, while the device is open, so its channel and stream are halted before
    // Mix_CloseAudio.
    _music.reset();
    if (_state->open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Voices still alive notice through their weak pointer and stay silent.
    _state->open = false;
    _state->voices.clear();
}

const std::string& AudioSystem::DriverName() const {
    return _state->driver;
}
bool AudioSystem::IsOpen() const {
    return _state->open;
}
Mixer& AudioSystem::GetMixer() {
    return _state->mixer;
}
MixerGroup& AudioSystem::SfxGroup() {
    return *_state->mixer.FindGroup("Sfx");
}
MixerGroup& AudioSystem::MusicGroup() {
    return *_state->mixer.FindGroup("Music");
}
Voice& AudioSystem::Music() {
    return *_music;
}
int AudioSystem::Frequency() const {
    return _state->frequency;
}
int AudioSystem::OutputChannels() const {
    return _state->channels;
}

}  // namespace engine
