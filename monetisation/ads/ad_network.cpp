// ad_network.cpp -- the embedded advert network: simulated latency, fill and failures,
// shows through our own advert view.
#include "monetisation/ads/ad_network.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "monetisation/ads/advert_view.h"

namespace Corvane::Runtime::Ads {

// Simulates an advert network on its own clock. Initialize, Load and Show queue their listener
// calls through Post, and Tick advances the clock and delivers the ones that are due. A unit must
// be loaded after initialisation completes, and a show uses that load up. Show builds one advert
// view at a time, and FinishShow takes it down and queues the completion. Listeners are held as
// raw pointers, so they must outlive the calls queued for them.
EmbeddedAdNetwork::EmbeddedAdNetwork(engine::Scene& scene, AdNetworkSettings settings)
    : _scene(scene), _settings(std::move(settings)), _random(_settings.seed) {}

EmbeddedAdNetwork::~EmbeddedAdNetwork() {
    *_alive = false;
    if (AdvertView* view = _advert.Get())
        engine::Destroy(&view->GetObject());
}

void EmbeddedAdNetwork::Post(double delay, std::function<void()> deliver) {
    // A negative delay counts as zero. At clock 10.0 a delay of 0.5 is due at 10.5; even a zero
    // delay waits for a Tick, so the caller is never called back from inside its own request.
    _pending.push_back({_now + std::max(0.0, delay), std::move(deliver)});
}

void EmbeddedAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                   IInitializationListener* listener) {
    (void)testMode;
    // A repeated call during or after a successful start gets no callback at all. A failed start
    // clears the initializing flag, so it may be tried again.
    if (_initialized || _initializing || listener == nullptr)
        return;
    _initializing = true;
    const bool fails = _settings.failInitialization || gameId.empty();
    Post(_settings.initializationSeconds, [this, listener, fails] {
        _initializing = false;
        if (fails) {
            listener->OnInitializationFailed(InitializationError::InvalidArgument,
                                             "the advert network refused the game id");
            return;
        }
        _initialized = true;
        listener->OnInitializationComplete();
    });
}

void EmbeddedAdNetwork::Load(const std::string& unit, ILoadListener* listener) {
    if (listener == nullptr)
        return;
    ++_loadsRequested;
    if (!_initialized) {
        Post(0.0, [listener, unit] {
            listener->OnAdFailedToLoad(unit, LoadError::Initialize, "not initialised");
        });
        return;
    }
    bool fails = false;
    LoadError error = LoadError::NoFill;
    // Forced failures are used up first and take no random draw.
    if (_settings.failNextLoads > 0) {
        --_settings.failNextLoads;
        fails = true;
        error = LoadError::Internal;
    } else {
        std::uniform_real_distribution<double> draw(0.0, 1.0);
        // Draws lie in [0, 1), so a fill rate of 1.0 never fails and 0.0 always does; at 0.75 a
        // draw of 0.8 fails.
        fails = draw(_random) >= _settings.fillRate;
    }
    Post(_settings.loadLatencySeconds, [this, listener, unit, fails, error] {
        if (fails) {
            listener->OnAdFailedToLoad(unit, error, "no advert for this unit");
            return;
        }
        // The set holds a unit once, so loading it twice still pays for a single show.
        _loaded.insert(unit);
        listener->OnAdLoaded(unit);
    });
}

void EmbeddedAdNetwork::Show(const std::string& unit, IShowListener* listener) {
    if (listener == nullptr)
        return;
    // The queued call copies the unit but keeps only the message pointer, so messages must be
    // string literals.
    auto fail = [&](ShowError error, const char* message) {
        Post(0.0,
             [listener, unit, error, message] { listener->OnShowFailure(unit, error, message); });
    };
    if (!_initialized)
        return fail(ShowError::NotInitialized, "not initialised");
    if (_advert.Get() != nullptr)
        return fail(ShowError::Internal, "an advert is already showing");
    // Erasing both tests for the load and consumes it. The earlier refusals leave the load in
    // place, while the forced player error below has already spent it.
    if (_loaded.erase(unit) == 0)
        return fail(ShowError::NotReady, "the unit is not loaded");
    if (_settings.failShows)
        return fail(ShowError::VideoPlayerError, "the advert could not be played");

    const bool rewarded = std::find(_settings.rewardedUnits.begin(), _settings.rewardedUnits.end(),
                                    unit) != _settings.rewardedUnits.end();
    AdvertView& view = BuildAdvertView(_scene, rewarded);
    _advert = view;
    std::weak_ptr<bool> alive = _alive;
    view.Begin(
        rewarded ? _settings.rewardedSeconds : _settings.interstitialSeconds, rewarded,
        [this, alive, unit, listener](ShowCompletionState state) {
            if (!alive.expired() && *alive.lock())
                FinishShow(unit, listener, state);
        },
        [this, alive, unit, listener] {
            if (!alive.expired() && *alive.lock())
                Post(0.0, [listener, unit] { listener->OnShowClick(unit); });
        });
    Post(0.0, [listener, unit] { listener->OnShowStart(unit); });
}

void EmbeddedAdNetwork::FinishShow(const std::string& unit, IShowListener* listener,
                                   ShowCompletionState state) {
    if (AdvertView* view = _advert.Get())
        engine::Destroy(&view->GetObject());
    // Emptying the handle before the completion is delivered lets the listener start another show
    // from its callback.
    _advert.Reset();
    Post(0.0, [listener, unit, state] { listener->OnShowComplete(unit, state); });
}

void EmbeddedAdNetwork::Tick(double realSeconds) {
    _now += std::max(0.0, realSeconds);
    // Deliveries may post more; those wait for a later tick.
    std::vector<Pending> due;
    // The stable partition keeps posting order, not due order: if one tick covers both, a load
    // posted first with 0.5 s delay is delivered before a later post with none. It also keeps a
    // show's start ahead of its completion.
    auto split = std::stable_partition(_pending.begin(), _pending.end(),
                                       [this](const Pending& p) { return p.due > _now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(_pending.end()));
    // The due calls leave the queue before any of them runs, because a delivery may call Post and
    // reallocate the vector.
    _pending.erase(split, _pending.end());
    for (Pending& p : due)
        p.deliver();
}

AdvertView* EmbeddedAdNetwork::CurrentAdvert() const {
    return _advert.Get();
}

}  // namespace Corvane::Runtime::Ads
