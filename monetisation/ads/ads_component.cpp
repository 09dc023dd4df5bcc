// ads_component.cpp -- network start-up, loading with retries, and the event slots.
#include "monetisation/ads/ads_component.h"

#include <algorithm>

#include "engine/scene/scene.h"

namespace Corvane::Runtime::Ads {

namespace {

// Through a copy: a callback may clear or replace its own slot while it runs.
template <typename F, typename... Args>
void Call(const F& slot, Args... args) {
    // An empty slot is skipped, so passing nullptr to a setter is enough to clear it.
    if (F copy = slot)
        copy(args...);
}

}  // namespace

AdsComponent::AdsComponent(AdsSettings settings) : _settings(std::move(settings)) {
    _rewardedRetry.next = _settings.firstRetrySeconds;
    _interstitialRetry.next = _settings.firstRetrySeconds;
}

AdsComponent::~AdsComponent() = default;

void AdsComponent::Awake() {
    // Init calls Awake as well, so whichever runs first creates the network and the other keeps
    // it.
    if (!_network)
        _network = std::make_unique<EmbeddedAdNetwork>(GetScene(), _settings.network);
}

void AdsComponent::Init() {
    Awake();
    _gameId = _settings.gameId;
    // The answer comes from a later network Tick; until then both unit names stay unset and no
    // loads are started.
    if (!_network->IsInitialized() && _network->IsSupported())
        _network->Initialize(_gameId, false, this);
}

void AdsComponent::Update() {
    // Real time: adverts load and retry while the game is paused.
    const double dt = GetTime().UnscaledDeltaTime();
    for (Retry* retry : {&_rewardedRetry, &_interstitialRetry}) {
        if (!retry->waiting)
            continue;
        retry->left -= dt;
        if (retry->left <= 0.0) {
            // Cleared before the load is requested, so that its failure can schedule the next
            // wait.
            retry->waiting = false;
            if (retry == &_rewardedRetry)
                LoadRewarded();
            else
                LoadInterstitial();
        }
    }
    // The listener methods below are called from inside this Tick. Running it after the retries
    // means loads they have just requested are already queued.
    if (_network)
        _network->Tick(dt);
}

void AdsComponent::LoadRewarded() {
    _network->Load(_adUnitId, this);
}

void AdsComponent::LoadInterstitial() {
    _network->Load(_adInterUnitId, this);
}

// Doubles the wait after each failure up to the maximum. With a first wait of 2 s and a maximum of
// 10 s, the waits are 2, 4, 8, 10, 10. A successful load sets the next wait back to the first
// value.
void AdsComponent::ScheduleRetry(Retry& retry) {
    // A wait that is already running is neither restarted nor doubled by a further failure.
    if (retry.waiting || _adUnitId.empty())
        return;  // nothing to reload before the network is ready
    retry.waiting = true;
    retry.left = retry.next;
    retry.next = std::min(retry.next * 2.0, _settings.maxRetrySeconds);
}

void AdsComponent::ShowRewarded(const std::string& id, const std::string& clickSource) {
    (void)id;
    (void)clickSource;
    _network->Show(_adUnitId, this);
}

void AdsComponent::ShowInterstitial(const std::string& id) {
    (void)id;
    // Before initialisation completes the unit name is empty, and the request is dropped without
    // any callback.
    if (_adInterUnitId.empty())
        return;
    _network->Show(_adInterUnitId, this);
}

// Stores the callback, then calls it at once with the current state. It stays in its slot and is
// called again with true when a rewarded load succeeds; a failed load only changes the flag, so a
// caller that wants one answer must clear the slot.
void AdsComponent::HasRewardedVideoAvailable(std::function<void(bool)> callback) {
    _callbackHasRewardedVideo = std::move(callback);
    Call(_callbackHasRewardedVideo, _hasRewardedVideoAvailable);
}

void AdsComponent::SetCallbackRewardedWatched(std::function<void()> callback) {
    _callbackRewardedWatched = std::move(callback);
}
void AdsComponent::SetCallbackRewardedQuit(std::function<void()> callback) {
    _callbackRewardedQuit = std::move(callback);
}
void AdsComponent::SetCallbackRewardedAbleToShow(std::function<void(bool)> callback) {
    _callbackRewardedAbleToShow = std::move(callback);
}
void AdsComponent::SetCallbackRewardedStarted(std::function<void()> callback) {
    _callbackRewardedStarted = std::move(callback);
}
void AdsComponent::SetCallbackRewardedClick(std::function<void()> callback) {
    _callbackRewardedClick = std::move(callback);
}

void AdsComponent::OnInitializationComplete() {
    // Setting the unit names here is also what lets ScheduleRetry and ShowInterstitial get past
    // their empty-name checks.
    _adUnitId = kRewardedUnit;
    _adInterUnitId = kInterstitialUnit;
    LoadRewarded();
    LoadInterstitial();
}

void AdsComponent::OnInitializationFailed(InitializationError, const std::string&) {}

void AdsComponent::OnAdLoaded(const std::string& unit) {
    // An interstitial load only resets its retry wait; the availability flag and callback concern
    // rewarded adverts.
    if (IsInterstitialUnit(unit)) {
        _interstitialRetry.next = _settings.firstRetrySeconds;
        return;
    }
    _rewardedRetry.next = _settings.firstRetrySeconds;
    _hasRewardedVideoAvailable = true;
    Call(_callbackHasRewardedVideo, true);
}

void AdsComponent::OnAdFailedToLoad(const std::string& unit, LoadError, const std::string&) {
    if (IsRewardedUnit(unit)) {
        _hasRewardedVideoAvailable = false;
        ScheduleRetry(_rewardedRetry);
    } else {
        ScheduleRetry(_interstitialRetry);
    }
}

void AdsComponent::OnShowFailure(const std::string& unit, ShowError, const std::string&) {
    if (IsRewardedUnit(unit)) {
        // The flag drops before the callback runs, so a screen that asks again from there is told
        // false. The reload goes through the retry wait instead of starting at once.
        _hasRewardedVideoAvailable = false;
        ScheduleRetry(_rewardedRetry);
        Call(_callbackRewardedAbleToShow, false);
    } else {
        ScheduleRetry(_interstitialRetry);
    }
}

void AdsComponent::OnShowStart(const std::string& unit) {
    if (!IsInterstitialUnit(unit))
        Call(_callbackRewardedStarted);
}

void AdsComponent::OnShowClick(const std::string& unit) {
    if (!IsInterstitialUnit(unit))
        Call(_callbackRewardedClick);
}

void AdsComponent::OnShowComplete(const std::string& unit, ShowCompletionState state) {
    if (IsInterstitialUnit(unit)) {
        LoadInterstitial();
        return;
    }
    // The show has used up the loaded advert, so availability is withdrawn before the callbacks
    // below can ask for it.
    _hasRewardedVideoAvailable = false;
    // Only a countdown watched to completion reports the advert as watched; a skipped one, or an
    // unknown state, goes to the quit callback.
    if (IsRewardedUnit(unit) && state == ShowCompletionState::Completed) {
        Call(_callbackRewardedWatched);
    } else {
        Call(_callbackRewardedQuit);
    }
    // Requests the next advert straight away, without a retry wait; the flag turns true again once
    // OnAdLoaded arrives from a later Tick.
    LoadRewarded();
}

}  // namespace Corvane::Runtime::Ads
