// embedded_game_services.h -- the game-services platform built into the game: local
// initialisation in a named environment, anonymous players stored in the data folder,
// and the events file. Calls answer on the main thread after a short latency.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/platform/events_file_recorder.h"
#include "services/platform/game_services_platform.h"
#include "services/platform/player_identity_store.h"

namespace Corvane::Runtime::Platform {

struct EmbeddedPlatformSettings {
    // Where the player identity and the events file live.
    std::filesystem::path dataFolder;
    // Seconds of real time before a call answers, like a real backend; 0 answers at the
    // next Update.
    double responseDelaySeconds = 0.1;
    std::uintmax_t eventsFileMaxBytes = EventsFileSettings::kDefaultMaxBytes;
};

// Failures a test or a debug tool can ask for.
struct InjectedFailures {
    bool initialize = false;
    int signIns = 0;  // that many next sign-ins fail
};

class EmbeddedGameServices : public IGameServicesPlatform {
public:
    explicit EmbeddedGameServices(EmbeddedPlatformSettings settings);
    ~EmbeddedGameServices() override;

    ServiceTask InitializeAsync(const InitializationOptions& options) override;
    PlatformState State() const override { return _state; }
    IAuthenticationService& Authentication() override;
    IAnalyticsEventsService& AnalyticsEvents() override { return _events; }
    void Update(double realDeltaSeconds) override;

    // The environment of the last initialisation ("production", "dev").
    const std::string& EnvironmentName() const { return _environment; }
    InjectedFailures& Failures() { return _failures; }
    EventsFileRecorder& EventsFile() { return _events; }
    const PlayerIdentityStore& Identities() const { return _identities; }

private:
    class AnonymousAuthentication;
    // Completes `task` with `work`'s outcome (empty = success) after the latency.
    void Answer(ServiceTask task, std::function<std::string()> work);

    struct Pending {
        double remainingSeconds;
        ServiceTask task;
        std::function<std::string()> work;
    };

    EmbeddedPlatformSettings _settings;
    PlatformState _state = PlatformState::Uninitialized;
    std::string _environment;
    InjectedFailures _failures;
    EventsFileRecorder _events;
    PlayerIdentityStore _identities;
    std::unique_ptr<AnonymousAuthentication> _authentication;
    std::vector<Pending> _pending;
};

}  // namespace Corvane::Runtime::Platform
