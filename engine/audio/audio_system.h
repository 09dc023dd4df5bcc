// audio_system.h -- the sound device and its mixer. Opens the system's default
// device, or the driver asked for; when that fails (no sound card: headless runs,
// CI) it falls back to SDL's silent "dummy" driver so everything keeps working.
// The mixer starts with groups "Sfx" and "Music" under "Master", their volumes
// exposed as "SfxVolume" and "MusicVolume".
#pragma once

#include <memory>
#include <string>

#include "engine/audio/mixer.h"
#include "engine/audio/voice.h"

namespace engine {

struct AudioConfig {
    // SDL audio driver; empty uses the system default. Headless runs pass "dummy".
    std::string driver;
    int frequency = 44100;
    int channels = 2;  // stereo output
    int bufferSamples = 1024;
};

// Shared with voices so they can tell when the system has closed.
struct AudioState;

class AudioSystem {
public:
    explicit AudioSystem(const AudioConfig& config = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The driver in use ("dummy" after a fallback); empty when no audio at all.
    const std::string& DriverName() const;
    bool IsOpen() const;
    Mixer& GetMixer();
    MixerGroup& SfxGroup();
    MixerGroup& MusicGroup();
    // One looping voice on the music group, for whoever plays the music.
    Voice& Music();

    int Frequency() const;
    int OutputChannels() const;

private:
    friend class Voice;
    friend class AudioClip;
    std::shared_ptr<AudioState> _state;
    std::unique_ptr<Voice> _music;
};

}  // namespace engine
