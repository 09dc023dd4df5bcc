// audio_state.h -- internal: what the audio system shares with its voices.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

class Voice;

struct AudioState {
    bool open = false;
    std::string driver;
    int frequency = 0;
    int channels = 0;
    Mixer mixer;
    std::vector<Voice*> voices;  // live voices, for volume updates
    Voice* streaming = nullptr;  // the voice playing the one music stream
    std::vector<int> freeChannels;
    int allocatedChannels = 0;

    int AcquireChannel();
    void ReleaseChannel(int channel);
    void ApplyVolumes();
};

}  // namespace engine
