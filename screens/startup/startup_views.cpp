/*
 * Keeps the start-up views' handles in step with cloning and plays the stage card's entrance. The
 * OnCloned methods pass the component and object handles through the clone map. The animation
 * reads the countdown length from a TitleView on its own object, while the card it moves is a
 * separate handle, so either part can run without the other.
 */
#include "screens/startup/startup_views.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/ui/rect_transform.h"

namespace Ombrel::UI {

void SplashView::OnCloned(const engine::CloneMap& map) {
    percentageText = map.Remap(percentageText);
    errorPanel = map.Remap(errorPanel);
    errorText = map.Remap(errorText);
    retryButton = map.Remap(retryButton);
}

void TitleView::OnCloned(const engine::CloneMap& map) {
    Animator = map.Remap(Animator);
    stageText = map.Remap(stageText);
    countdownFill = map.Remap(countdownFill);
}

void StageCardAnimation::Update() {
    // Unscaled time, so a stopped or slowed game clock does not hold the card up.
    _elapsed += GetTime().UnscaledDeltaTime();
    if (auto* view = GetObject().GetComponent<TitleView>()) {
        if (auto* fill = view->countdownFill.Get()) {
            const float seconds = view->AnimationDuration;
            // With the default 2 seconds, 0.5 elapsed gives 0.25; a zero duration shows a full bar
            // instead of dividing by zero.
            fill->fillAmount = seconds > 0.0f ? std::clamp(_elapsed / seconds, 0.0f, 1.0f) : 1.0f;
        }
    }
    auto* o = card.Get();
    if (!o)
        return;
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    if (!rt)
        return;
    // Ease-out-back: overshoots a little, then settles.
    const float t = std::clamp(_elapsed / dropSeconds, 0.0f, 1.0f);
    const float c1 = 1.70158f, c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    // Runs from 0 at t = 0 to 1 at t = 1, passing 1 on the way: t = 0.5 gives about 1.09, so a 900
    // drop sits near -79 before settling at 0.
    const float eased = 1.0f + c3 * u * u * u + c1 * u * u;
    rt->anchoredPosition.y = fromHeight * (1.0f - eased);
    // Grows from 0.6 and reaches full size at two thirds of the drop.
    const float scale = 0.6f + 0.4f * std::min(1.0f, t * 1.5f);
    o->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

void SettingsView::OnCloned(const engine::CloneMap& map) {
    SfxButton = map.Remap(SfxButton);
    MusicButton = map.Remap(MusicButton);
    PrivacyButton = map.Remap(PrivacyButton);
    CloseButton = map.Remap(CloseButton);
    CloseX = map.Remap(CloseX);
    OnlineRow = map.Remap(OnlineRow);
    OnlineButton = map.Remap(OnlineButton);
    OnlineState = map.Remap(OnlineState);
    SfxOnImage = map.Remap(SfxOnImage);
    SfxOffImage = map.Remap(SfxOffImage);
    MusicOnImage = map.Remap(MusicOnImage);
    MusicOffImage = map.Remap(MusicOffImage);
}

void VersionWatermarkView::Start() {
    engine::Destroy(&GetObject());
}

void VersionWatermarkView::OnDestroy() {
    // A later Awake may have put another watermark in the slot, which must stay.
    if (instance == this)
        instance = nullptr;
}

}  // namespace Ombrel::UI
