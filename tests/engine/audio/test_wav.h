// test_wav.h -- small sounds made in memory for the audio tests, and the silent driver.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/audio/audio_system.h"

namespace engine {

// The silent driver: the tests run where there is no sound card.
inline AudioConfig Dummy() {
    AudioConfig config;
    config.driver = "dummy";
    return config;
}

// A mono 16-bit WAV of `frames` samples of a square wave.
inline std::vector<std::uint8_t> MakeWav(int frames, int rate = 22050) {
    std::vector<std::uint8_t> wav(44 + frames * 2);
    auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, 36 + frames * 2);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, rate);
    put32(28, rate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, frames * 2);
    for (int i = 0; i < frames; ++i)
        put16(44 + i * 2, (i / 20) % 2 ? 8000 : -8000);
    return wav;
}

}  // namespace engine
