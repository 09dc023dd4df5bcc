// interstitial_ad_screen_behaviour.cpp -- one interstitial request.
#include "monetisation/ads/interstitial_ad_screen_behaviour.h"

#include "engine/audio/audio_source.h"
#include "model/main_machine/messages.h"
#include "model/progress/persistent_data.h"
#include "monetisation/ads/ads_component.h"
#include "presentation/audio/sfx_manager.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

// Requests one interstitial on entry and leaves again on a later Update. Enter sends the pause,
// the show request and the closed message in that order; Exit resumes the music and sends the
// unpause. The music source is found through the advert component's scene, so it is null without
// the root, the component or the sound manager.
engine::AudioSource* Music() {
    Corvane::Runtime::CvMain* root = Corvane::Runtime::CvMain::Inst();
    auto* ads = root != nullptr ? root->Ads() : nullptr;
    if (ads == nullptr)
        return nullptr;
    Util::SfxManager* sfx = Util::SfxManager::Instance(ads->GetScene());
    return sfx != nullptr ? sfx->MusicSource() : nullptr;
}

}  // namespace

void InterstitialAdScreenBehaviour::Enter() {
    using Model::SaveFile::PersistentData;
    // Missing or null saved data counts as adverts not removed.
    const bool adsRemoved = Has<PersistentData>() && Get<PersistentData>() != nullptr &&
                            Get<PersistentData>()->gameProgress.disableAds;
    Corvane::Runtime::CvMain* root = Corvane::Runtime::CvMain::Inst();
    if (!adsRemoved) {
        if (engine::AudioSource* music = Music())
            music->Stop();
    }
    SendMessage(PauseGameMsg{});
    if (!adsRemoved && root != nullptr) {
        root->Log().Debug("Try to show interstitial ad");
        if (auto* ads = root->Ads())
            ads->ShowInterstitial(kPlacement);
        root->Log().Debug("Ad was shown succesfully. Waiting for close.");
    }
    // Sent on every path, also with adverts removed or no root, so a requester waiting for it can
    // go on.
    SendMessage(InterstitialClosedMsg{});
    // Taken out on the next frame, never from inside its own entry; a requester that
    // changes state first takes it out with itself.
    _removeOnUpdate = true;
}

void InterstitialAdScreenBehaviour::Update() {
    // If the requester's state change already took this out, _exited is set and no second removal
    // is asked for.
    if (_removeOnUpdate && !_exited) {
        _removeOnUpdate = false;
        RemoveFloatingBehavior<InterstitialAdScreenBehaviour>();
    }
}

void InterstitialAdScreenBehaviour::Exit() {
    _exited = true;
    // Enter leaves the music running when adverts are removed, so only a silent source is started.
    if (engine::AudioSource* music = Music(); music != nullptr && !music->IsPlaying())
        music->Play();
    SendMessage(UnpauseGameMsg{});
}

}  // namespace Ombrel::Controllers::MainMachine
