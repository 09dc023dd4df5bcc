// fps_to_text.cpp -- frame-rate measuring and display.
#include "presentation/hud/fps_to_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/format.h"
#include "engine/scene/time.h"

namespace Ombrel::Util::Performance {

namespace {

// A rate, not a frame time: it fills the ring before real samples arrive, so a grouped average
// climbs from near zero. At a steady 60 with 20 samples the first frame gives about 60 / 20 = 3.
constexpr float kInitialSample = 0.001f;
constexpr float kSmoothing = 0.1f;  // weight of the newest frame in the smoothed frame time

}  // namespace

// The settings have no initialisers of their own and the constructor relies on this method, so a
// new setting needs its default here. The target text, samples and counters are left alone.
void FpsToText::Reset() {
    GroupSampling = false;
    SampleSize = 20;
    UpdateTextEvery = 1;
    Smoothed = true;
    ForceIntResult = true;
    ZeroAllocOnly = false;
    UseSystemTick = false;
    UseColors = true;
    Good = {0.0f, 1.0f, 0.0f, 1.0f};
    Okay = {1.0f, 0.92157f, 0.01569f, 1.0f};
    Bad = {1.0f, 0.0f, 0.0f, 1.0f};
    OkayBelow = 60;
    BadBelow = 30;
}

// Built on the first call and then shared by all readouts.
const std::array<std::string, FpsToText::kMapSize>& FpsToText::FpsStringMap() {
    static const std::array<std::string, kMapSize> map = [] {
        std::array<std::string, kMapSize> m;
        for (int i = 0; i < kMapSize; ++i)
            m[i] = std::to_string(i);
        return m;
    }();
    return map;
}

void FpsToText::Start() {
    // At least one sample, because Update divides by the ring's size and takes a remainder with
    // it. SampleSize is read only here, so a later change does not resize the ring.
    FpsSamples.assign(static_cast<std::size_t>(std::max(SampleSize, 1)), kInitialSample);
    if (!TargetText)
        SetEnabled(false);
}

float FpsToText::SingleFrameRate() {
    if (UseSystemTick)
        return static_cast<float>(SystemTickRate());
    // Unscaled time, so slow motion or a pause does not distort the rate.
    const float delta = GetTime().UnscaledDeltaTime();
    // The first frame seeds the average; later ones move it a tenth of the way. From 0.020 s, a
    // frame of 0.030 s gives 0.021 s, shown as about 47 frames per second.
    _smoothedDelta =
        _smoothedDelta <= 0.0f ? delta : _smoothedDelta + (delta - _smoothedDelta) * kSmoothing;
    const float frame = Smoothed ? _smoothedDelta : delta;
    return frame > 0.0f ? 1.0f / frame : 0.0f;
}

// Counts its own calls, one per Update, and returns the count of the last closed window, so it
// stays 0 until a counted window has ended.
int FpsToText::SystemTickRate() {
    const int now = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    if (now - _sysLastSysTick >= kSystemTickMs) {
        _sysLastFrameRate = _sysFrameRate;
        _sysFrameRate = 0;
        _sysLastSysTick = now;
    }
    // Counted after the window check, so the call that closes a window belongs to the next one.
    ++_sysFrameRate;
    return _sysLastFrameRate;
}

void FpsToText::Update() {
    if (GroupSampling) {
        FpsSamples[static_cast<std::size_t>(SampleIndex) % FpsSamples.size()] = SingleFrameRate();
        float sum = 0.0f;
        for (float s : FpsSamples)
            sum += s;
        _fps = sum / static_cast<float>(FpsSamples.size());
    } else {
        _fps = SingleFrameRate();
    }
    // Cut, not rounded, and before both text and colour: 59.9 becomes 59 and counts as below 60.
    if (ForceIntResult)
        _fps = std::trunc(_fps);

    // Only the ready-made text is capped by this index: at 420 it reads 299, while _fps keeps 420.
    const int whole = std::clamp(static_cast<int>(_fps), 0, kMapSize - 1);
    _localfps = ZeroAllocOnly ? FpsStringMap()[whole] : engine::ToText(_fps);
    SampleIndex = SampleIndex >= static_cast<int>(FpsSamples.size()) - 1 ? 0 : SampleIndex + 1;
    TextUpdateIndex = TextUpdateIndex <= UpdateTextEvery ? TextUpdateIndex + 1 : 0;

    engine::ui::Text* target = TargetText.Get();
    if (target == nullptr)
        return;
    if (TextUpdateIndex == UpdateTextEvery)
        target->SetText(_localfps.substr(0, kShownCharacters));
    if (UseColors) {
        // With the defaults, 29 is Bad, 30 to 59 Okay, and 60 and up Good.
        const int rate = static_cast<int>(_fps);
        target->color = rate < BadBelow ? Bad : rate < OkayBelow ? Okay : Good;
    }
}

}  // namespace Ombrel::Util::Performance
