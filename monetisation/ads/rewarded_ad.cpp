// rewarded_ad.cpp -- a rewarded showing's callbacks and messages.
#include "monetisation/ads/rewarded_ad.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "monetisation/ads/ads_component.h"

namespace Ombrel::Controllers {

// Turns the advert component's callbacks into the OnUserWatched and OnExitAd lists. The callbacks
// registered here hold a weak pointer to _self, so they do nothing once this object is gone. A
// watched advert raises both lists at once; a quit or a failed showing opens a message box first,
// and its answer raises OnExitAd. Handlers must be in the lists before the advert ends.
RewardedAd::RewardedAd(Corvane::Runtime::Ads::AdsComponent& ads)
    : _ads(&ads), _self(std::make_shared<RewardedAd*>(this)) {
    std::weak_ptr<RewardedAd*> self = _self;
    auto on = [self](auto member) {
        return [self, member](auto... args) {
            if (auto p = self.lock())
                ((**p).*member)(args...);
        };
    };
    _ads->SetCallbackRewardedQuit(on(&RewardedAd::Quit));
    _ads->SetCallbackRewardedWatched(on(&RewardedAd::Watched));
    _ads->SetCallbackRewardedAbleToShow([self](bool able) {
        if (auto p = self.lock())
            (**p).AbleToShow(able);
    });
}

RewardedAd::~RewardedAd() {
    // The destructor does not clear the component's slots, so dropping _self is what disarms
    // callbacks still held there.
    _self.reset();
    if (PopupKit::MessageBox* box = _message.Get())
        engine::Destroy(&box->GetObject());
}

void RewardedAd::ShowRewarded(const std::string& id, const std::string& clickSource) {
    _ads->ShowRewarded(id, clickSource);
}

// The slots belong to the component and are cleared whoever filled them, so call this before the
// next RewardedAd registers its own.
void RewardedAd::Cleanup() {
    _ads->SetCallbackRewardedQuit(nullptr);
    _ads->SetCallbackRewardedWatched(nullptr);
    _ads->SetCallbackRewardedAbleToShow(nullptr);
    _ads->SetCallbackRewardedClick(nullptr);
    _ads->SetCallbackRewardedStarted(nullptr);
    if (PopupKit::MessageBox* box = _message.Get())
        engine::Destroy(&box->GetObject());
    _message.Reset();
}

void RewardedAd::Raise(std::vector<std::function<void()>>& handlers) {
    std::vector<std::function<void()>> once;
    // Swapped out first, so a handler may change the list while the loop runs; one added meanwhile
    // waits for the next raise.
    once.swap(handlers);
    for (auto& handler : once)
        handler();
}

void RewardedAd::Watched() {
    // Order matters: RewardedAdScreenBehaviour sets its reward flag from the first list and sends
    // it from the second.
    Raise(OnUserWatched);
    Raise(OnExitAd);
}

void RewardedAd::Quit() {
    ShowMessage(kTermNotWatched, kTextNotWatched);
}

void RewardedAd::AbleToShow(bool able) {
    if (!able)
        ShowMessage(kTermLoadProblem, kTextLoadProblem);
}

void RewardedAd::ShowMessage(const char* term, const char* text) {
    // One box at a time: a further failure keeps the text already on screen.
    if (_message.Get() != nullptr)
        return;
    std::weak_ptr<RewardedAd*> self = _self;
    _message =
        &PopupKit::MessageBox::Show(_ads->GetScene(), term, text, {{kTermOk, kTextOk}},
                                    PopupKit::Look::Android, PopupKit::Theme::Dark, [self](int) {
                                        if (auto p = self.lock())
                                            Raise((**p).OnExitAd);
                                    });
}

}  // namespace Ombrel::Controllers
