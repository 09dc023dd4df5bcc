// rewarded_ad_screen_behaviour.cpp -- a rewarded showing as a floating behaviour.
#include "monetisation/ads/rewarded_ad_screen_behaviour.h"

#include "engine/audio/audio_source.h"
#include "framework/app/back_msg.h"
#include "model/main_machine/messages.h"
#include "monetisation/ads/ad_info.h"
#include "monetisation/ads/ads_component.h"
#include "presentation/audio/sfx_manager.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

engine::AudioSource* Music(Corvane::Runtime::Ads::AdsComponent* ads) {
    if (ads == nullptr)
        return nullptr;
    Util::SfxManager* sfx = Util::SfxManager::Instance(ads->GetScene());
    return sfx != nullptr ? sfx->MusicSource() : nullptr;
}

}  // namespace

void RewardedAdScreenBehaviour::Enter() {
    Corvane::Runtime::CvMain* root = Corvane::Runtime::CvMain::Inst();
    auto* ads = root != nullptr ? root->Ads() : nullptr;
    if (root != nullptr)
        root->Log().Debug("Show Rewarded Ad State");
    std::shared_ptr<AdInfo> info = HasParam<AdInfo>() ? GetParam<AdInfo>() : nullptr;
    _giveReward = false;
    if (ads == nullptr || info == nullptr) {
        // Nothing to show with: closed unwatched on the next frame, as a failed advert
        // would be (never from inside its own entry).
        _closeOnUpdate = true;
        SendMessage(PauseGameMsg{});
        return;
    }
    _ad = std::make_unique<RewardedAd>(*ads);
    _ad->OnUserWatched.push_back([this] { _giveReward = true; });
    _ad->OnExitAd.push_back([this] { ExitAd(); });
    // Back leaves the advert itself alone; on its message it answers as "Ok" does.
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (PopupKit::MessageBox* message = _ad ? _ad->Message() : nullptr)
            back.Offer(message->GetObject(), "closed the advert message",
                       [box = engine::Handle<PopupKit::MessageBox>(message)] {
                           if (PopupKit::MessageBox* m = box.Get())
                               m->Press(0);
                       });
    });
    _ad->ShowRewarded(info->Id, info->Id2);
    if (engine::AudioSource* music = Music(ads))
        music->Stop();
    SendMessage(PauseGameMsg{});
}

void RewardedAdScreenBehaviour::Update() {
    if (_closeOnUpdate) {
        _closeOnUpdate = false;
        ExitAd();
    }
}

void RewardedAdScreenBehaviour::ExitAd() {
    if (_closed)
        return;
    _closed = true;
    SendMessage(RewardedAdClosedMsg{_giveReward});
    // The requester may have changed state on the message, which already took this
    // behaviour out; removing an absent one only logs.
    if (!_exited)
        RemoveFloatingBehavior<RewardedAdScreenBehaviour>();
}

void RewardedAdScreenBehaviour::Exit() {
    _exited = true;
    if (_ad)
        _ad->Cleanup();
    Corvane::Runtime::CvMain* root = Corvane::Runtime::CvMain::Inst();
    if (engine::AudioSource* music = Music(root != nullptr ? root->Ads() : nullptr))
        music->Play();
    SendMessage(UnpauseGameMsg{});
}

}  // namespace Ombrel::Controllers::MainMachine
