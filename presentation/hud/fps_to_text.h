// fps_to_text.h -- a development frame-rate readout, optionally averaged and coloured.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

namespace Ombrel::Util::Performance {

class FpsToText final : public engine::Component {
public:
    static constexpr int kMapSize = 300;  // ready-made texts for whole rates 0..299
    static constexpr int kShownCharacters = 5;
    static constexpr int kSystemTickMs = 1000;

    // Defaults: see Reset.
    bool GroupSampling;
    int SampleSize;
    engine::Handle<engine::ui::Text> TargetText;
    int UpdateTextEvery;
    bool Smoothed;
    bool ForceIntResult;
    bool ZeroAllocOnly;
    bool UseSystemTick;
    bool UseColors;
    engine::Color Good;
    engine::Color Okay;
    engine::Color Bad;
    int OkayBelow;
    int BadBelow;

    std::vector<float> FpsSamples;
    int SampleIndex = 0;
    int TextUpdateIndex = 0;

    FpsToText() { Reset(); }

    float Framerate() const { return _fps; }
    // Back to the defaults of a freshly added component.
    void Reset();

    void Start() override;
    void Update() override;

private:
    float SingleFrameRate();
    int SystemTickRate();
    static const std::array<std::string, kMapSize>& FpsStringMap();

    float _fps = 0.0f;
    float _smoothedDelta = 0.0f;
    int _sysLastSysTick = 0;
    int _sysLastFrameRate = 0;
    int _sysFrameRate = 0;
    std::string _localfps;
};

}  // namespace Ombrel::Util::Performance
