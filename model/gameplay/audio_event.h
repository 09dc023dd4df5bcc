// audio_event.h -- designer sound events: which clip plays, at what volume and pitch.
//
// The audio manager plays them; here they are data. Clips are sound asset names.
#pragma once

#include <string>
#include <vector>

#include "model/gameplay/asset.h"

namespace Ombrel::Model::Gameplay {

enum class AudioEventKind { Simple, Composite };

struct AudioEvent {
    std::string name;  // asset name
    virtual ~AudioEvent() = default;
    virtual AudioEventKind Kind() const = 0;
};

struct FloatRange {
    float min = 1.0f;
    float max = 1.0f;
};

// One clip chosen uniformly from `clips`, volume and pitch drawn in their ranges.
struct SimpleAudioEvent : AudioEvent {
    std::vector<std::string> clips;
    FloatRange volume;
    FloatRange pitch;
    AudioEventKind Kind() const override { return AudioEventKind::Simple; }
};

// One of several events chosen by weight.
struct CompositeAudioEvent : AudioEvent {
    struct Entry {
        Asset<AudioEvent> Event;
        float Weight = 1.0f;
    };
    std::vector<Entry> Entries;
    AudioEventKind Kind() const override { return AudioEventKind::Composite; }
};

}  // namespace Ombrel::Model::Gameplay
