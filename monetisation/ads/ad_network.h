// ad_network.h -- the advertising network the game talks to: initialise, load a unit,
// show it. Answers come back through listeners on the main thread, from Tick, never
// inside the call that asked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/handle.h"

namespace engine {
class Scene;
}

namespace Corvane::Runtime::Ads {

class AdvertView;

enum class InitializationError { Unknown, InternalError, InvalidArgument };
enum class LoadError { Unknown, Initialize, Internal, InvalidArgument, NoFill };
enum class ShowError { Unknown, NotInitialized, NotReady, VideoPlayerError, Internal };
enum class ShowCompletionState { Skipped, Completed, Unknown };

class IInitializationListener {
public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class ILoadListener {
public:
    virtual ~ILoadListener() = default;
    virtual void OnAdLoaded(const std::string& unit) = 0;
    virtual void OnAdFailedToLoad(const std::string& unit, LoadError error,
                                  const std::string& message) = 0;
};

class IShowListener {
public:
    virtual ~IShowListener() = default;
    virtual void OnShowFailure(const std::string& unit, ShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& unit) = 0;
    virtual void OnShowClick(const std::string& unit) = 0;
    virtual void OnShowComplete(const std::string& unit, ShowCompletionState state) = 0;
};

struct AdNetworkSettings {
    bool supported = true;
    bool failInitialization = false;
    double initializationSeconds = 0.2;  // real time
    double loadLatencySeconds = 0.5;     // real time
    // Share of loads that fill; the rest fail with NoFill.
    double fillRate = 1.0;
    // The next N loads fail with an internal error, whatever the fill rate.
    int failNextLoads = 0;
    // Showing fails with a video player error.
    bool failShows = false;
    // Length of the adverts' countdowns, real time.
    double rewardedSeconds = 5.0;
    double interstitialSeconds = 3.0;
    // Rewarded units may be closed before their countdown ends (the advert is then
    // skipped); the others offer their close button once the countdown is over.
    std::vector<std::string> rewardedUnits = {"Rewarded_Android"};
    std::uint32_t seed = 1;
};

// The embedded network: its inventory is the game's own house advert. Shows build a
// full-screen advert view over `scene`.
class EmbeddedAdNetwork {
public:
    EmbeddedAdNetwork(engine::Scene& scene, AdNetworkSettings settings);
    ~EmbeddedAdNetwork();
    EmbeddedAdNetwork(const EmbeddedAdNetwork&) = delete;
    EmbeddedAdNetwork& operator=(const EmbeddedAdNetwork&) = delete;

    bool IsInitialized() const { return _initialized; }
    bool IsSupported() const { return _settings.supported; }
    void Initialize(const std::string& gameId, bool testMode, IInitializationListener* listener);
    void Load(const std::string& unit, ILoadListener* listener);
    void Show(const std::string& unit, IShowListener* listener);

    // Delivers what is due; `realSeconds` of real time passed since the last call.
    void Tick(double realSeconds);

    AdNetworkSettings& Settings() { return _settings; }
    // The advert on screen, if any.
    AdvertView* CurrentAdvert() const;
    int LoadsRequested() const { return _loadsRequested; }

private:
    struct Pending {
        double due = 0.0;
        std::function<void()> deliver;
    };
    void Post(double delay, std::function<void()> deliver);
    void FinishShow(const std::string& unit, IShowListener* listener, ShowCompletionState state);

    engine::Scene& _scene;
    AdNetworkSettings _settings;
    std::mt19937 _random;
    double _now = 0.0;
    bool _initialized = false;
    bool _initializing = false;
    std::set<std::string> _loaded;
    std::vector<Pending> _pending;
    engine::Handle<AdvertView> _advert;
    int _loadsRequested = 0;
    // Set false when the network goes, so a view closing later reports nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Corvane::Runtime::Ads
