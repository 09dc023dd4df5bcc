// wave_progress_bar.cpp -- pip colours and their staggered punch.
#include "presentation/hud/wave_progress_bar.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui_tween/ui_tweens.h"

namespace Ombrel::UI::Gameplay {

void WaveProgressBar::UpdateWaveCount(int wavesCount) {
    for (int i = 0; i < static_cast<int>(_progressImages.size()); ++i) {
        if (engine::ui::Image* image = _progressImages[i].Get())
            image->GetObject().SetActive(i < wavesCount);
    }
}

void WaveProgressBar::SetCurrentWave(int wave) {
    _wave = wave;
    for (int i = 0; i < static_cast<int>(_progressImages.size()); ++i) {
        engine::ui::Image* image = _progressImages[i].Get();
        if (image == nullptr)
            continue;
        engine::tween::Complete(image);
        engine::tween::Complete(&image->GetTransform());
        if (i >= wave) {
            image->color = _noProgressColor;
            continue;
        }
        const engine::Color target = i + 1 == wave ? _currentWaveColor : _progressColor;
        const float delay = (kFillSeconds / static_cast<float>(wave)) * static_cast<float>(i);
        engine::tween::ColorTo(*image, target, kStepSeconds).SetDelay(delay);
        engine::tween::PunchScale(image->GetTransform(), {0.5f, 0.5f, 0.0f}, kStepSeconds,
                                  kPunchVibrato, 1.0f)
            .SetDelay(delay);
    }
}

}  // namespace Ombrel::UI::Gameplay
