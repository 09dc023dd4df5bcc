// embedded_game_services.cpp -- initialisation, anonymous sign-in and the latency pump.
#include "services/platform/embedded_game_services.h"

#include <utility>

namespace Corvane::Runtime::Platform {

// [SECTION] Anonymous authentication

class EmbeddedGameServices::AnonymousAuthentication : public IAuthenticationService {
public:
    // Keeps a reference to the owner, which holds this object and so outlives it.
    explicit AnonymousAuthentication(EmbeddedGameServices& owner) : _owner(owner) {}

    bool IsSignedIn() const override { return !_playerId.empty(); }
    std::string PlayerId() const override { return _playerId; }

    // The work runs in a later Update, so the platform state is judged then. A sign-in requested
    // right after InitializeAsync can succeed: both wait equally long and are answered in the
    // order they were queued.
    ServiceTask SignInAnonymouslyAsync() override {
        ServiceTask task;
        _owner.Answer(task, [this] { return SignIn(); });
        return task;
    }

    void ClearSessionToken() override { _owner._identities.ClearSessionToken(); }

private:
    // Returns the error text, empty on success, which is how Update decides between Succeed and
    // Fail.
    std::string SignIn() {
        if (_owner._state != PlatformState::Initialized) {
            return "the game services platform is not initialised";
        }
        if (_owner._failures.signIns > 0) {
            // Each refusal uses up one planned failure: with signIns at 2, two attempts fail here
            // and the third goes on.
            --_owner._failures.signIns;
            return "anonymous sign-in refused";
        }
        const PlayerIdentityStore::LoadResult stored = _owner._identities.Load();
        // An unreadable file ends the attempt, so it is not overwritten with a new player.
        if (stored.status == PlayerIdentityStore::LoadStatus::Unreadable) {
            return stored.error;
        }
        PlayerIdentity identity = stored.identity;
        // An identity whose token was cleared gets a new player id as well as a new token; the old
        // id is not carried over.
        if (stored.status == PlayerIdentityStore::LoadStatus::Missing ||
            identity.sessionToken.empty()) {
            // A fresh anonymous player, as after a cleared session.
            identity.playerId = PlayerIdentityStore::NewUuid();
            identity.sessionToken = PlayerIdentityStore::NewSessionToken();
            std::string error;
            if (!_owner._identities.Save(identity, error)) {
                return error;
            }
        }
        // Reached only once the identity is loaded or saved, so a failed attempt leaves the
        // previous sign-in state unchanged.
        _playerId = identity.playerId;
        return {};
    }

    EmbeddedGameServices& _owner;
    std::string _playerId;
};

// [SECTION] Platform

EmbeddedGameServices::EmbeddedGameServices(EmbeddedPlatformSettings settings)
    : _settings(std::move(settings)),
      _events(EventsFileSettings{_settings.dataFolder, _settings.eventsFileMaxBytes}),
      _identities(_settings.dataFolder),
      _authentication(std::make_unique<AnonymousAuthentication>(*this)) {}

EmbeddedGameServices::~EmbeddedGameServices() = default;

IAuthenticationService& EmbeddedGameServices::Authentication() {
    return *_authentication;
}

ServiceTask EmbeddedGameServices::InitializeAsync(const InitializationOptions& options) {
    ServiceTask task;
    // A repeated call succeeds on the spot and keeps the environment chosen first.
    if (_state == PlatformState::Initialized) {
        task.Succeed();
        return task;
    }
    _state = PlatformState::Initializing;
    std::string environment = options.environmentName.empty() ? std::string(kProductionEnvironment)
                                                              : options.environmentName;
    // The closure owns its copy of the name, because options is only a reference and may be gone
    // when the work runs.
    Answer(task, [this, environment = std::move(environment)] {
        if (_failures.initialize) {
            // Back to Uninitialized, so a later call can try again.
            _state = PlatformState::Uninitialized;
            return std::string("the game services platform failed to initialise");
        }
        _environment = environment;
        _state = PlatformState::Initialized;
        return std::string();
    });
    return task;
}

// Nothing runs here, even with a delay of zero; the earliest moment is the next Update.
void EmbeddedGameServices::Answer(ServiceTask task, std::function<std::string()> work) {
    _pending.push_back(Pending{_settings.responseDelaySeconds, std::move(task), std::move(work)});
}

void EmbeddedGameServices::Update(double realDeltaSeconds) {
    // Answers may start new calls: those wait for a later Update.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // With a delay of 0.5 and Updates of 0.2 seconds, the remainder goes 0.3, 0.1, -0.1, and
        // the third Update answers.
        it->remainingSeconds -= realDeltaSeconds;
        if (it->remainingSeconds <= 0.0) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // Run only after the loop over _pending has ended, since a push_back from a callback could
    // invalidate its iterators.
    for (Pending& pending : due) {
        const std::string error = pending.work();
        if (error.empty()) {
            pending.task.Succeed();
        } else {
            pending.task.Fail(error);
        }
    }
}

}  // namespace Corvane::Runtime::Platform
