// recipes.h -- the catalogue of sounds and music loops the tool renders.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/sfx-synth/synth.h"

namespace sfx {

struct Recipe {
    std::string name;  // asset name = file name without ".wav"
    std::string use;   // one line for the audio README
    float seconds = 1.0f;
    float targetRms = 0.16f;  // loudness after normalising
    float peak = 0.89f;       // never louder than this (about -1 dBFS)
    bool loop = false;        // music: seamless, so no fade at the end
    std::function<void(Buffer&)> build;
};

// Seconds rendered past a loop's end to catch echoes; folded back onto its start.
inline constexpr float kLoopTail = 2.0f;

std::vector<Recipe> SoundRecipes();
std::vector<Recipe> MusicRecipes();

// Small constructors that keep the recipes readable.
Envelope Env(float attack, float decay, float sustain, float release);
Note Tone(float start, float length, float freq, float freqEnd, float amp, Wave wave, Envelope env);
// A bell or pluck: a sine carrier with a sine modulator `ratio` x above it.
Note Bell(float start, float length, float freq, float amp, float ratio, float index, float decay);
NoiseBurst Noise(float start, float length, float amp, Envelope env, float lowpass, float highpass,
                 float lowpassEnd = 0.0f);

}  // namespace sfx
