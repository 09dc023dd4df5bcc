/*
 * Shows the splash and copies each reported progress text to its label, with the music stopped
 * from Enter to Exit. The view is also shared with the machine, which is how the loading state
 * finds the error panel and the retry button.
 */
#include "screens/startup/splash_behaviour.h"

#include "framework/app/state_behavior_extensions.h"
#include "framework/util/debug_log.h"
#include "screens/common/scene_of.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::MainMachine {

void SplashBehaviour::Enter() {
    Util::DebugLog::Write("SplashBehaviour: Enter");
    if (auto creation = Get<ViewCreationData>())
        _view = StateBehaviorExtensions::LoadGameView<UI::SplashView>(*this, *creation);
    Set<UI::SplashView>(_view);
    engine::Handle<UI::SplashView> view = _view;
    // The callback holds its own handle, not this state, and drops a text when the view is gone.
    _percentage = Corvane::Runtime::CvMain::OnPercentageUpdated().Add([view](const std::string& t) {
        if (auto* v = view.Get())
            if (auto* text = v->percentageText.Get())
                text->SetText(t);
    });
    if (auto* sfx = SfxOf(*stm))
        if (auto* music = sfx->MusicSource())
            music->Stop();
}

void SplashBehaviour::Exit() {
    Corvane::Runtime::CvMain::OnPercentageUpdated().Clear();
    _percentage = {};
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
    if (auto* sfx = SfxOf(*stm))
        if (auto* music = sfx->MusicSource())
            music->Play();
}

}  // namespace Ombrel::Controllers::MainMachine
