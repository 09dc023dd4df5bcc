// audio_event_pool.h -- a set of sound events the audio manager holds voices for.
#pragma once

#include <string>
#include <vector>

#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::Model::Gameplay {

struct AudioEventPool {
    std::string name;  // asset name
    // Effect voices this pool adds to the manager's ring.
    int audioBufferSize = 5;
    // Mixer group its events play into ("Sfx" when empty).
    std::string mixerGroup;
    std::vector<Asset<AudioEvent>> audioEvents;
};

}  // namespace Ombrel::Model::Gameplay
