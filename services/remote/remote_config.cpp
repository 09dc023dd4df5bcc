// remote_config.cpp -- fetch, subscribers and typed reads of the remote configuration.
#include "services/remote/remote_config.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "services/remote/default_properties.h"

namespace Corvane::Runtime::Remote {

namespace detail {

// Runs the remote configuration fetch, tells subscribers when it has ended and offers typed reads.
// Init merges the defaults and starts the fetch; the service's callback, the timeout in Update or
// ReportLoadedWithoutValues ends it through MakeAvailable, which sets the state and empties the
// stack of waiting subscribers. Whoever subscribes later is called straight from AddRecipient.
// Typed getters go through Read, which turns an unusable state, a missing key or an exception into
// nullopt. Subscriptions hold a weak link to the stack and an id, so they may outlive the
// RemoteConfig.
struct RecipientStack {
    struct Entry {
        std::uint64_t id;
        IRemoteConfigSubscriber* recipient;  // valid while its subscription lives
    };
    std::vector<Entry> entries;
    // Starts at 1 because a subscription uses id 0 for "holds nothing"; 0 therefore matches no
    // entry.
    std::uint64_t nextId = 1;

    void Remove(std::uint64_t id) {
        // Matching by id and not by recipient lets one recipient subscribe twice and withdraw just
        // one of the two.
        std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
    }
    bool Contains(std::uint64_t id) const {
        for (const Entry& e : entries) {
            if (e.id == id) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace detail

namespace {

// The table is built on the first call, so defaults can be added even while other static objects
// are being initialised.
RemoteValueTable& AddedDefaultValues() {
    // The one table the application may add defaults to before the services start.
    static RemoteValueTable table;
    return table;
}

RemoteValueTable BuiltInDefaultValues() {
    namespace Keys = DefaultProperties::Keys;
    return {
        {std::string(Keys::LocalNotification), std::string("array: 0.916, 2.916, 3.916, 6.916")},
        {std::string(Keys::RatingEnabled), true},
        {std::string(Keys::RatingMatchEnd), std::string("-1")},
    };
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Subscription

RemoteConfigSubscription::RemoteConfigSubscription(RemoteConfigSubscription&& other) noexcept
    : _stack(std::move(other._stack)), _id(std::exchange(other._id, 0)) {}

RemoteConfigSubscription& RemoteConfigSubscription::operator=(
    RemoteConfigSubscription&& other) noexcept {
    if (this != &other) {
        // Withdraws the entry held so far; otherwise it would stay on the stack with no
        // subscription left to remove it, and its recipient could be called after its end.
        Reset();
        _stack = std::move(other._stack);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

bool RemoteConfigSubscription::IsPending() const {
    const auto stack = _stack.lock();
    // Turns false once the recipient has been notified, because MakeAvailable pops the entry
    // before the call.
    return stack && stack->Contains(_id);
}

void RemoteConfigSubscription::Reset() {
    if (const auto stack = _stack.lock()) {
        stack->Remove(_id);
    }
    _stack.reset();
    _id = 0;
}

// ---------------------------------------------------------------------------
// [SECTION] RemoteConfig

RemoteConfig::RemoteConfig(std::unique_ptr<IRemoteConfigService> service, const Log& log,
                           RemoteConfigSettings settings)
    : _service(std::move(service)),
      _log(log),
      _settings(settings),
      _defaultValues(BuiltInDefaultValues()),
      _recipients(std::make_shared<detail::RecipientStack>()),
      _self(std::make_shared<RemoteConfig*>(this)) {}

RemoteConfig::~RemoteConfig() = default;

void RemoteConfig::AddDefaultValues(const RemoteValueTable& table) {
    for (const auto& [key, value] : table) {
        AddedDefaultValues().insert_or_assign(key, value);
    }
}

void RemoteConfig::AddDefaultValue(std::string key, RemoteValue value) {
    AddedDefaultValues().insert_or_assign(std::move(key), std::move(value));
}

void RemoteConfig::Init(bool ignoreRemoteConfig) {
    if (_initialised) {
        return;
    }
    _initialised = true;
    // The application's defaults replace built-in ones with the same key. They are copied once, so
    // values added after Init do not reach this object.
    for (const auto& [key, value] : AddedDefaultValues()) {
        _defaultValues.insert_or_assign(key, value);
    }
    if (ignoreRemoteConfig) {
        MakeAvailable(State::Ignored);
        return;
    }
    if (IsRemoteAvailable()) {
        return;  // loading was already given up
    }
    // Set before the fetch is started: a service that answered inside FetchConfigs would clear the
    // flag, and setting it afterwards would turn it on again.
    _fetching = true;
    _fetchSeconds = 0.0;
    // The service may answer after this object is destroyed; _self is gone by then, lock() fails
    // and the response is dropped.
    std::weak_ptr<RemoteConfig*> self = _self;
    _service->FetchConfigs(UserAttributes{}, AppAttributes{},
                           [self](const FetchResponse& response) {
                               if (const auto alive = self.lock()) {
                                   (*alive)->OnFetchCompleted(response);
                               }
                           });
}

// When loading has already ended, the recipient runs inside this call and its exceptions reach the
// caller, unlike those thrown during MakeAvailable.
RemoteConfigSubscription RemoteConfig::AddRecipient(IRemoteConfigSubscriber& recipient) {
    if (IsRemoteAvailable()) {
        recipient.RemoteConfigDidLoad();
        return {};
    }
    const std::uint64_t id = _recipients->nextId++;
    _recipients->entries.push_back({id, &recipient});
    return RemoteConfigSubscription(_recipients, id);
}

void RemoteConfig::Update(double realDeltaSeconds) {
    // The service goes first, so a response that completes in this step counts before the timeout
    // is tested. It is also updated after loading has ended.
    _service->Update(realDeltaSeconds);
    if (!_fetching || IsRemoteAvailable()) {
        return;
    }
    _fetchSeconds += realDeltaSeconds;
    if (_fetchSeconds >= _settings.fetchTimeoutSeconds) {
        ReportLoadedWithoutValues(Platform::StalledCallMessage(Platform::StartupCall::RemoteFetch,
                                                               _settings.fetchTimeoutSeconds));
    }
}

// Does nothing once loading has ended. Called before Init, it keeps Init from starting a fetch.
void RemoteConfig::ReportLoadedWithoutValues(std::string_view reason) {
    if (IsRemoteAvailable()) {
        return;
    }
    _log.Error("Remote configuration not loaded: {0}; using default values", reason);
    MakeAvailable(State::GivenUp);
}

void RemoteConfig::OnFetchCompleted(const FetchResponse& response) {
    if (IsRemoteAvailable()) {
        return;  // arrived after loading was given up: the run keeps its defaults
    }
    // A failed fetch is logged but still ends as Fetched, so subscribers are not left waiting;
    // reads then find whatever the service holds.
    if (response.status == FetchStatus::Failed) {
        _log.Error("Remote configuration fetch failed: {0}", response.message);
    }
    MakeAvailable(State::Fetched);
}

void RemoteConfig::MakeAvailable(State state) {
    // Set before anyone is notified, so a recipient can read values in its callback, and one that
    // subscribes from there is answered at once instead of being pushed on the stack.
    _state = state;
    _fetching = false;
    // Keep the stack alive even if a subscriber destroys this object while notified.
    const std::shared_ptr<detail::RecipientStack> recipients = _recipients;
    // The last to subscribe is called first: A, B, C are notified as C, B, A. The stack is looked
    // at afresh in each round, so a callback may withdraw other subscriptions.
    while (!recipients->entries.empty()) {
        IRemoteConfigSubscriber* recipient = recipients->entries.back().recipient;
        recipients->entries.pop_back();
        // From here on the loop uses only the local stack pointer, and failures go to the global
        // log, because members may be gone after a callback.
        try {
            recipient->RemoteConfigDidLoad();
        } catch (const std::exception& e) {
            // One failing party must not keep the others waiting.
            engine::Log::Error(std::string("Remote configuration subscriber failed: ") + e.what());
        }
    }
}

template <class T, class ReadFn>
std::optional<T> RemoteConfig::Read(std::string_view key, ReadFn read) const {
    // A late response can still fill the service after loading was given up; refusing GivenUp here
    // keeps its values from appearing in the middle of a run.
    if (_state == State::NotAvailable || _state == State::GivenUp) {
        return std::nullopt;
    }
    try {
        if (!_service->HasKey(key)) {
            return std::nullopt;
        }
        return read(*_service);
    } catch (const std::exception& e) {
        _log.Error(e, "Getting key {0}", key);
        return std::nullopt;
    }
}

std::optional<bool> RemoteConfig::GetBool(std::string_view key) const {
    // The false is only a filler argument: Read returns nullopt for an absent key before the
    // service would need a fallback. The other getters do the same.
    return Read<bool>(key, [key](const IRemoteConfigService& s) { return s.GetBool(key, false); });
}

std::optional<std::string> RemoteConfig::GetString(std::string_view key) const {
    return Read<std::string>(key,
                             [key](const IRemoteConfigService& s) { return s.GetString(key, ""); });
}

std::optional<std::int32_t> RemoteConfig::GetInt(std::string_view key) const {
    return Read<std::int32_t>(key,
                              [key](const IRemoteConfigService& s) { return s.GetInt(key, 0); });
}

std::optional<std::int64_t> RemoteConfig::GetLong(std::string_view key) const {
    return Read<std::int64_t>(key,
                              [key](const IRemoteConfigService& s) { return s.GetLong(key, 0); });
}

std::optional<float> RemoteConfig::GetFloat(std::string_view key) const {
    return Read<float>(key, [key](const IRemoteConfigService& s) { return s.GetFloat(key, 0.0f); });
}

// Reads through GetFloat, so the result has float precision: a stored 0.1 comes back as about
// 0.100000001.
std::optional<double> RemoteConfig::GetDouble(std::string_view key) const {
    const std::optional<float> value = GetFloat(key);
    if (!value) {
        return std::nullopt;
    }
    return static_cast<double>(*value);
}

}  // namespace Corvane::Runtime::Remote
