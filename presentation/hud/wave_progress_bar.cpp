// wave_progress_bar.cpp -- pip colours and their staggered punch.
#include "presentation/hud/wave_progress_bar.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_tween/ui_tweens.h"

namespace Ombrel::UI::Gameplay {

void WaveProgressBar::UpdateWaveCount(int wavesCount) {
    const int shown = std::min(wavesCount, static_cast<int>(_progressImages.size()));
    float size = maxPipSize;
    // Gaps come off first, then the rest is split. With fitWidth 400 and spacing 8, 20 pips get
    // (400 - 152) / 20 = 12.4 each; 10 would get 32.8 and are held to 30. The shown > 0 test keeps
    // the division from zero.
    if (fitWidth > 0.0f && shown > 0)
        size = std::min(maxPipSize, (fitWidth - pipSpacing * static_cast<float>(shown - 1)) /
                                        static_cast<float>(shown));
    for (int i = 0; i < static_cast<int>(_progressImages.size()); ++i) {
        engine::ui::Image* image = _progressImages[i].Get();
        if (image == nullptr)
            continue;
        image->GetObject().SetActive(i < wavesCount);
        if (fitWidth > 0.0f) {
            if (auto* rect = image->GetComponent<engine::ui::RectTransform>())
                rect->sizeDelta = {size, size};
        }
    }
}

void WaveProgressBar::SetCurrentWave(int wave) {
    _wave = wave;
    for (int i = 0; i < static_cast<int>(_progressImages.size()); ++i) {
        engine::ui::Image* image = _progressImages[i].Get();
        if (image == nullptr)
            continue;
        // Finish tweens from an earlier call first, or a new punch would start from a half-swollen
        // scale and leave the pip the wrong size.
        engine::tween::Complete(image);
        engine::tween::Complete(&image->GetTransform());
        // A wave of 0 sends every pip through here, so the division by wave below never meets
        // zero.
        if (i >= wave) {
            image->color = _noProgressColor;
            continue;
        }
        const engine::Color target = i + 1 == wave ? _currentWaveColor : _progressColor;
        // Spreads the starts over kFillSeconds: for wave 5 they fall at 0, 0.1, 0.2, 0.3 and 0.4
        // s, and the last step ends at 0.7 s.
        const float delay = (kFillSeconds / static_cast<float>(wave)) * static_cast<float>(i);
        engine::tween::ColorTo(*image, target, kStepSeconds).SetDelay(delay);
        engine::tween::PunchScale(image->GetTransform(), {0.5f, 0.5f, 0.0f}, kStepSeconds,
                                  kPunchVibrato, 1.0f)
            .SetDelay(delay);
    }
}

}  // namespace Ombrel::UI::Gameplay
