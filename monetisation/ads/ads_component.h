// ads_component.h -- the services' one advert component: starts the advert network,
// keeps one rewarded and one interstitial advert loaded, answers whether a rewarded
// video is ready, shows adverts and hands the network's events to the registered
// callbacks (one per slot; registering replaces, registering nothing clears).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "monetisation/ads/ad_network.h"

namespace Corvane::Runtime::Ads {

struct AdsSettings {
    std::string gameId = "bounce-bastion-house";
    AdNetworkSettings network;
    // A failed load is retried after this delay, doubled after each further failure up
    // to the maximum, and back to the first after a load succeeds.
    double firstRetrySeconds = 1.0;
    double maxRetrySeconds = 60.0;
};

class AdsComponent final : public engine::Component,
                           public IInitializationListener,
                           public ILoadListener,
                           public IShowListener {
public:
    static constexpr const char* kRewardedUnit = "Rewarded_Android";
    static constexpr const char* kInterstitialUnit = "Interstitial_Android";

    explicit AdsComponent(AdsSettings settings = {});
    ~AdsComponent() override;

    void Init();
    // Every placement shows the same rewarded unit; the names do not reach the network.
    void ShowRewarded(const std::string& id, const std::string& clickSource);
    void ShowInterstitial(const std::string& id);
    // Keeps `callback` as the pending question and, when it is set, answers it at once.
    void HasRewardedVideoAvailable(std::function<void(bool)> callback);
    void SetCallbackRewardedWatched(std::function<void()> callback);
    void SetCallbackRewardedQuit(std::function<void()> callback);
    void SetCallbackRewardedAbleToShow(std::function<void(bool)> callback);
    void SetCallbackRewardedStarted(std::function<void()> callback);
    void SetCallbackRewardedClick(std::function<void()> callback);
    // There is no banner.
    void SetStandardBanner(bool display) { (void)display; }

    EmbeddedAdNetwork& Network() { return *_network; }
    // Seconds until the next retry of the rewarded / interstitial load; 0 when none waits.
    double RewardedRetryIn() const { return _rewardedRetry.waiting ? _rewardedRetry.left : 0.0; }
    double InterstitialRetryIn() const {
        return _interstitialRetry.waiting ? _interstitialRetry.left : 0.0;
    }

    void OnInitializationComplete() override;
    void OnInitializationFailed(InitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& unit) override;
    void OnAdFailedToLoad(const std::string& unit, LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& unit, ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& unit) override;
    void OnShowClick(const std::string& unit) override;
    void OnShowComplete(const std::string& unit, ShowCompletionState state) override;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Retry {
        bool waiting = false;
        double left = 0.0;
        double next = 0.0;  // the delay the following failure waits
    };
    void LoadRewarded();
    void LoadInterstitial();
    void ScheduleRetry(Retry& retry);
    bool IsRewardedUnit(const std::string& unit) const { return unit == _adUnitId; }
    bool IsInterstitialUnit(const std::string& unit) const { return unit == _adInterUnitId; }

    AdsSettings _settings;
    std::unique_ptr<EmbeddedAdNetwork> _network;
    std::string _gameId;
    std::string _adUnitId;
    std::string _adInterUnitId;
    bool _hasRewardedVideoAvailable = false;
    std::function<void(bool)> _callbackHasRewardedVideo;
    std::function<void()> _callbackRewardedWatched;
    std::function<void()> _callbackRewardedQuit;
    std::function<void(bool)> _callbackRewardedAbleToShow;
    std::function<void()> _callbackRewardedStarted;
    std::function<void()> _callbackRewardedClick;
    Retry _rewardedRetry;
    Retry _interstitialRetry;
};

}  // namespace Corvane::Runtime::Ads
