// default_pool.h -- one pool holding every sound event, for games whose designer data
// names no pools of its own.
#pragma once

#include <vector>

#include "model/gameplay/audio_event_pool.h"

namespace Ombrel::Util {

constexpr int kDefaultPoolVoices = 16;

inline Model::Gameplay::Asset<Model::Gameplay::AudioEventPool> DefaultAudioPool(
    const std::vector<Model::Gameplay::Asset<Model::Gameplay::AudioEvent>>& events) {
    auto pool = std::make_shared<Model::Gameplay::AudioEventPool>();
    pool->name = "All";
    pool->audioBufferSize = kDefaultPoolVoices;
    pool->audioEvents = events;
    return pool;
}

}  // namespace Ombrel::Util
