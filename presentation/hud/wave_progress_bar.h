// wave_progress_bar.h -- one pip per wave of the stage: done, current and to come.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"

namespace Ombrel::UI::Gameplay {

class WaveProgressBar final : public engine::Component {
public:
    static constexpr float kFillSeconds = 0.5f;  // the whole bar fills within this
    static constexpr float kStepSeconds = 0.3f;
    static constexpr int kPunchVibrato = 2;

    engine::Color _noProgressColor{0.47f, 0.45f, 0.54f, 1.0f};
    engine::Color _progressColor{0.52f, 0.82f, 0.22f, 1.0f};
    engine::Color _currentWaveColor{1.0f, 0.85f, 0.24f, 1.0f};
    std::vector<engine::Handle<engine::ui::Image>> _progressImages;
    // When set, UpdateWaveCount sizes the shown pips (square, at most maxPipSize) so
    // that they and their gaps fit this width: long stages get smaller pips.
    float fitWidth = 0.0f;
    float maxPipSize = 30.0f;
    float pipSpacing = 8.0f;

    // Shows the first `wavesCount` pips, hides the rest.
    void UpdateWaveCount(int wavesCount);
    int CurrentWave() const { return _wave; }
    // Animates the pips up to `wave` (1-based; 0: nothing done yet).
    void SetCurrentWave(int wave);

private:
    int _wave = 0;
};

}  // namespace Ombrel::UI::Gameplay
