// synth.cpp -- the synthesiser's voices and processing.
#include "tools/sfx-synth/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfx {
namespace {

// Renders notes and noise bursts into a mono float buffer and then reshapes that buffer in place.
// Both Add overloads convert seconds to sample indices, shape each sample with EnvelopeAt and sum
// onto what is already there, so voices overlap freely. Samples falling past the end are dropped,
// so the buffer has to be long enough for release tails and echoes. The processing steps work on
// the whole mix so far, which makes their order audible: a voice added after Lowpass or Normalise
// is neither filtered nor levelled.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The release starts from whatever level the note had at `hold`, so a note let go during its
// attack fades without a jump. The fade is squared: halfway through the release, a quarter of that
// level is left.
float EnvelopeAt(const Envelope& e, float t, float hold) {
    if (t < 0.0f) {
        return 0.0f;
    }
    auto held = [&](float u) {
        if (u < e.attack) {
            return e.attack > 0.0f ? u / e.attack : 1.0f;
        }
        // At the end of the decay time exp(-4) leaves about 1.8% of the gap, so a sustain of 0.5
        // has reached about 0.509.
        const float d = u - e.attack;
        if (e.decay <= 0.0f) {
            return e.sustain;
        }
        // exponential decay toward the sustain level: natural for plucks and hits
        return e.sustain + (1.0f - e.sustain) * std::exp(-4.0f * d / e.decay);
    };
    if (t <= hold) {
        return held(t);
    }
    if (e.release <= 0.0f) {
        return 0.0f;
    }
    const float r = (t - hold) / e.release;
    return r >= 1.0f ? 0.0f : held(hold) * (1.0f - r) * (1.0f - r);
}

float Shape(Wave w, float phase) {
    // Phase counts cycles, not radians. Using floor also wraps the negative phases that FM can
    // produce: -0.25 becomes 0.75.
    const float p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Triangle:
            return 4.0f * std::fabs(p - 0.5f) - 1.0f;
        case Wave::Square:
            // softened square: rounder and less harsh than a hard edge
            return std::tanh(6.0f * std::sin(kTwoPi * p)) * 0.8f;
        case Wave::Saw:
            return 2.0f * p - 1.0f;
    }
    return 0.0f;
}

}  // namespace

float MidiToHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

Buffer::Buffer(int sampleRate, float seconds)
    : _rate(sampleRate),
      _samples(static_cast<size_t>(std::max(0.0f, seconds) * sampleRate), 0.0f) {}

void Buffer::Add(const Note& n) {
    const float total = n.length + n.env.release;
    const size_t first = static_cast<size_t>(std::max(0.0f, n.start) * _rate);
    const size_t count = static_cast<size_t>(total * _rate);
    const float endFreq = n.freqEnd > 0.0f ? n.freqEnd : n.freq;
    // Needs a positive `freq`. Interpolating the logarithm gives equal musical steps in equal
    // time: 440 to 880 Hz passes about 622 Hz halfway. The glide ends at `length`, so the release
    // holds the final pitch.
    const float ratio = std::log(endFreq / n.freq);
    double phase = 0.0;
    double modPhase = 0.0;
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        const float t = static_cast<float>(i) / _rate;
        const float k = std::min(1.0f, t / std::max(n.length, 1e-4f));
        float f = n.freq * std::exp(ratio * k);
        if (n.vibratoDepth > 0.0f) {
            f *= 1.0f + n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t);
        }
        const float env = EnvelopeAt(n.env, t, n.length);
        float ph = static_cast<float>(phase);
        if (n.fmRatio > 0.0f) {
            // Dividing by 2 pi turns an index in radians into cycles, the unit of `ph`.
            ph += n.fmIndex * env * std::sin(kTwoPi * static_cast<float>(modPhase)) / kTwoPi;
            modPhase += f * n.fmRatio / _rate;
        }
        _samples[first + i] += n.amp * env * Shape(n.wave, ph);
        // Summing per-sample steps keeps the waveform continuous while glide and vibrato change
        // `f`; computing f * t would make the phase jump.
        phase += f / _rate;
    }
}

void Buffer::Add(const NoiseBurst& nb) {
    const float total = nb.length + nb.env.release;
    const size_t first = static_cast<size_t>(std::max(0.0f, nb.start) * _rate);
    const size_t count = static_cast<size_t>(total * _rate);
    float low = 0.0f;
    float highIn = 0.0f;
    float highOut = 0.0f;
    for (size_t i = 0; i < count && first + i < _samples.size(); ++i) {
        const float t = static_cast<float>(i) / _rate;
        // The state lives in the buffer and runs on between bursts, so two identical bursts get
        // different noise, and reordering the calls changes the output.
        _noiseState = _noiseState * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and map to -1 up to just below 1.
        float x = static_cast<float>(_noiseState >> 8) / 8388608.0f - 1.0f;
        float cutoff = nb.lowpassHz;
        if (nb.lowpassEndHz > 0.0f) {
            // Unlike a note's glide, this sweep spans the release too. From 8000 to 500 Hz it
            // passes 2000 Hz halfway.
            const float k = std::min(1.0f, t / std::max(total, 1e-4f));
            cutoff = nb.lowpassHz * std::pow(nb.lowpassEndHz / nb.lowpassHz, k);
        }
        if (cutoff > 0.0f) {
            const float a = 1.0f - std::exp(-kTwoPi * cutoff / _rate);
            low += a * (x - low);
            x = low;
        }
        if (nb.highpassHz > 0.0f) {
            const float rc = 1.0f / (kTwoPi * nb.highpassHz);
            const float a = rc / (rc + 1.0f / _rate);
            highOut = a * (highOut + x - highIn);
            // Must store the input before `x` is overwritten, since the next step needs the
            // difference between successive inputs.
            highIn = x;
            x = highOut;
        }
        _samples[first + i] += nb.amp * EnvelopeAt(nb.env, t, nb.length) * x;
    }
}

void Buffer::Mix(const Buffer& other, float gain, float offsetSeconds) {
    // Samples are added one for one without resampling, so both buffers need the same rate.
    const size_t first = static_cast<size_t>(std::max(0.0f, offsetSeconds) * _rate);
    for (size_t i = 0; i < other._samples.size() && first + i < _samples.size(); ++i) {
        _samples[first + i] += gain * other._samples[i];
    }
}

void Buffer::Lowpass(float hz) {
    const float a = 1.0f - std::exp(-kTwoPi * hz / _rate);
    float y = 0.0f;
    for (float& s : _samples) {
        y += a * (s - y);
        s = y;
    }
}

void Buffer::Echo(float delaySeconds, float feedback, float mix) {
    const size_t d = static_cast<size_t>(delaySeconds * _rate);
    if (d == 0) {
        return;
    }
    std::vector<float> wet(_samples.size(), 0.0f);
    for (size_t i = d; i < _samples.size(); ++i) {
        // Reading earlier `wet` values makes the echoes repeat: with feedback 0.5, a single 1.0
        // returns as 0.5, then 0.25. Feedback has to stay below 1 for them to die away.
        wet[i] = (_samples[i - d] + wet[i - d]) * feedback;
    }
    for (size_t i = 0; i < _samples.size(); ++i) {
        _samples[i] += mix * wet[i];
    }
}

void Buffer::SoftClip(float drive) {
    for (float& s : _samples) {
        // The divisor keeps an input of 1 at 1 while lifting quieter samples: at drive 2, 0.5
        // becomes about 0.79. `drive` must not be zero.
        s = std::tanh(drive * s) / std::tanh(drive);
    }
}

void Buffer::Normalise(float targetRms, float peak) {
    float maxAbs = 0.0f;
    double sum = 0.0;
    size_t sounding = 0;
    for (float s : _samples) {
        maxAbs = std::max(maxAbs, std::fabs(s));
    }
    if (maxAbs <= 0.0f) {
        return;
    }
    // RMS over the part that is clearly audible, so tails and silence do not skew the level.
    for (float s : _samples) {
        if (std::fabs(s) > maxAbs * 0.05f) {
            sum += static_cast<double>(s) * s;
            ++sounding;
        }
    }
    const float rms = sounding > 0 ? static_cast<float>(std::sqrt(sum / sounding)) : maxAbs;
    // The smaller gain wins, so peaks outrank loudness. With maxAbs 0.5, RMS 0.1, peak 0.9 and
    // target 0.3, the gain is 1.8, not 3.
    const float gain = std::min(peak / maxAbs, targetRms / rms);
    for (float& s : _samples) {
        s *= gain;
    }
}

void Buffer::FoldLoop(float loopSeconds) {
    const size_t n = static_cast<size_t>(loopSeconds * _rate);
    if (n == 0 || n >= _samples.size()) {
        return;
    }
    for (size_t i = n; i < _samples.size(); ++i) {
        // The modulo wraps tails longer than the loop: with n = 100, sample 250 lands on 50.
        _samples[(i - n) % n] += _samples[i];
    }
    _samples.resize(n);
}

void Buffer::FadeOut(float seconds) {
    const size_t n = std::min(_samples.size(), static_cast<size_t>(seconds * _rate));
    for (size_t i = 0; i < n; ++i) {
        // With n = 4 the gains are 1, 0.75, 0.5 and 0.25, so the last sample is quiet but not
        // zero.
        _samples[_samples.size() - n + i] *= 1.0f - static_cast<float>(i) / n;
    }
}

}  // namespace sfx
