// rewarded_ad.h -- one rewarded showing: the advert component's callbacks turned into
// two events, user-watched and advert-over. A reward not earned is explained in a
// message box first; the advert is over when the player presses its "Ok".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/handle.h"
#include "presentation/widgets/message_box.h"

namespace Corvane::Runtime::Ads {
class AdsComponent;
}

namespace Ombrel::Controllers {

class RewardedAd {
public:
    static constexpr const char* kTermNotWatched = "Ads/watch_full_video";
    static constexpr const char* kTextNotWatched =
        "In order to get the reward, please watch the full video ad next time.";
    static constexpr const char* kTermLoadProblem = "Ads/load_problem";
    static constexpr const char* kTextLoadProblem =
        "We had a problem loading the ad. Please try again later and get rewarded.";
    static constexpr const char* kTermOk = "Ads/ok";
    static constexpr const char* kTextOk = "Ok";

    // Registers quit, watched and able-to-show with the component.
    explicit RewardedAd(Corvane::Runtime::Ads::AdsComponent& ads);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void ShowRewarded(const std::string& id, const std::string& clickSource);
    // Clears the component's five rewarded slots and closes an open message box.
    void Cleanup();

    // Each handler list runs once, then is dropped.
    std::vector<std::function<void()>> OnUserWatched;
    std::vector<std::function<void()>> OnExitAd;

    // The message box on screen, if any.
    PopupKit::MessageBox* Message() const { return _message.Get(); }

private:
    void Watched();
    void Quit();
    void AbleToShow(bool able);
    void ShowMessage(const char* term, const char* text);
    static void Raise(std::vector<std::function<void()>>& handlers);

    Corvane::Runtime::Ads::AdsComponent* _ads;
    engine::Handle<PopupKit::MessageBox> _message;
    // Callbacks left in the component by a showing that is gone find it dead.
    std::shared_ptr<RewardedAd*> _self;
};

}  // namespace Ombrel::Controllers
