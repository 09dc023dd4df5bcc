// synth.h -- small additive/subtractive synthesiser: tones, noise, envelopes, echo, levels.
#pragma once

#include <cstdint>
#include <vector>

namespace sfx {

enum class Wave { Sine, Triangle, Square, Saw };

// Attack/decay/sustain/release in seconds; `hold` is how long the note is held before release.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;  // level 0..1 reached after the decay
    float release = 0.05f;
};

// One voice: pitch glides exponentially from `freq` to `freqEnd` over the note.
struct Note {
    float start = 0.0f;   // seconds
    float length = 0.2f;  // seconds held (release comes after)
    float freq = 440.0f;
    float freqEnd = 0.0f;  // 0: no glide
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    Envelope env;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
    float fmRatio = 0.0f;       // >0 adds a sine modulator at freq x ratio (bells, plucks)
    float fmIndex = 0.0f;       // modulation depth, decays with the envelope
};

struct NoiseBurst {
    float start = 0.0f;
    float length = 0.1f;
    float amp = 0.5f;
    Envelope env;
    float lowpassHz = 8000.0f;  // one-pole filters; 0 disables
    float highpassHz = 0.0f;
    float lowpassEndHz = 0.0f;  // 0: fixed cutoff; otherwise glides to this
};

class Buffer {
public:
    Buffer(int sampleRate, float seconds);

    int SampleRate() const { return _rate; }
    float Seconds() const { return static_cast<float>(_samples.size()) / _rate; }
    std::vector<float>& Samples() { return _samples; }
    const std::vector<float>& Samples() const { return _samples; }

    void Add(const Note& note);
    void Add(const NoiseBurst& noise);
    void Mix(const Buffer& other, float gain, float offsetSeconds);

    void Lowpass(float hz);
    void Echo(float delaySeconds, float feedback, float mix);
    void SoftClip(float drive);
    // Scales to a loudness target: RMS of the sounding part, never above `peak`.
    void Normalise(float targetRms, float peak);
    // Folds everything past `loopSeconds` back onto the start and cuts there: seamless loops.
    void FoldLoop(float loopSeconds);
    void FadeOut(float seconds);

private:
    int _rate;
    std::vector<float> _samples;
    uint32_t _noiseState = 0x9e3779b9u;  // fixed seed: output is reproducible
};

float MidiToHz(float midi);

}  // namespace sfx
