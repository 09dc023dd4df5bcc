/*
 * Holds the device's session with the server and is the gate for the requests of the networked
 * services. Send refuses locally when the switch is off or a needed token is missing, and
 * otherwise passes the request to the HTTP client. Update drives the rest: Step delivers local
 * answers, pumps the client, then either ages the token or counts down to a sign-in, and the
 * subscribers' timers run after it. The countdown _retryIn ties these together: negative means no
 * automatic sign-in is pending, and a failed sign-in, a 401 or switching on can start it.
 */
#include "services/online/online_session.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/json/json_reader.h"
#include "services/online/json_text.h"
#include "services/platform/player_identity_store.h"

namespace Corvane::Runtime::Online {
namespace {

constexpr const char* kFolderName = "online";
// Not a secret: which server player this device was last, so an offline start knows it.
constexpr const char* kPlayerFileName = "player_id";
constexpr const char* kSwitchFileName = "online_switch";

// Processor time of the calling thread alone, so time spent asleep or preempted does not count.
double ThreadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Request paths begin with a slash, so the base must not end in one; a base ending in "//" loses
// both.
std::string TrimSlash(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    return url;
}

// The calling thread's voluntary context switches so far: each is a time it went to sleep.
long Sleeps() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

}  // namespace

// Restores the last player id and the switch but sends nothing. With _retryIn at -1, Step makes no
// attempt until SignIn is called or the switch is set on.
OnlineSession::OnlineSession(OnlineSettings settings)
    : _settings(std::move(settings)), _client(std::make_unique<HttpClient>()) {
    _settings.serverUrl = TrimSlash(_settings.serverUrl);
    std::ifstream in(_settings.dataFolder / kFolderName / kPlayerFileName);
    std::getline(in, _playerId);
    std::string choice;
    std::getline(std::ifstream(_settings.dataFolder / kFolderName / kSwitchFileName), choice);
    // Only the exact word "off" overrides the setting passed in; a missing or different file
    // leaves it as given.
    if (choice == "off")
        _settings.enabled = false;
}

OnlineSession::~OnlineSession() = default;

void OnlineSession::SetEnabled(bool enabled) {
    _settings.enabled = enabled;
    std::error_code ec;
    std::filesystem::create_directories(_settings.dataFolder / kFolderName, ec);
    std::ofstream(_settings.dataFolder / kFolderName / kSwitchFileName)
        << (enabled ? "on" : "off") << "\n";
    if (!enabled) {
        // Without a token IsSignedIn turns false at once, and the negative countdown keeps Step
        // from planning a sign-in.
        _token.clear();
        _retryIn = -1.0;
    } else if (!IsSignedIn()) {
        // Zero is due immediately: the next Step subtracts its seconds and signs in.
        _retryIn = 0.0;
    }
}

bool OnlineSession::LoadOrCreateCredentials(std::string& error) {
    if (!_deviceId.empty())
        return true;
    // The device's credentials reuse the identity file's owner-only, whole-file writes.
    Platform::PlayerIdentityStore store(_settings.dataFolder / kFolderName);
    auto loaded = store.Load();
    // A stored secret shorter than 32 characters is not used; a new id and secret are made
    // instead.
    if (loaded.status == Platform::PlayerIdentityStore::LoadStatus::Loaded &&
        loaded.identity.sessionToken.size() >= 32) {
        _deviceId = loaded.identity.playerId;
        _deviceSecret = loaded.identity.sessionToken;
        return true;
    }
    Platform::PlayerIdentity fresh{Platform::PlayerIdentityStore::NewUuid(),
                                   Platform::PlayerIdentityStore::NewSessionToken()};
    if (!store.Save(fresh, error))
        return false;
    // Set only after the save succeeded. After a failed save _deviceId is still empty, so the next
    // call tries again.
    _deviceId = fresh.playerId;
    _deviceSecret = fresh.sessionToken;
    return true;
}

// Queues a local failure for a later Step, so a caller's callback does not run inside its own call
// to Send or SignIn.
void OnlineSession::Answer(HttpClient::Done done, std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    _local.emplace_back(std::move(done), std::move(response));
}

// Shared by sign-in and refresh. On failure it fills error and leaves the held token as it was; on
// success it does not write error, so callers pass in an empty string.
void OnlineSession::TakeSession(const HttpResponse& response, std::string& error) {
    if (!response.Ok()) {
        error = "sign-in failed: " + response.Describe();
        return;
    }
    const auto parsed = engine::json::JsonDocument::TryParse(response.body, "sign-in answer");
    const auto player = parsed ? parsed->Root().Find("playerId") : std::nullopt;
    const auto token = parsed ? parsed->Root().Find("token") : std::nullopt;
    const auto life = parsed ? parsed->Root().Find("expiresIn") : std::nullopt;
    // All three members are checked before any is stored, so a partial answer cannot mix old and
    // new session values.
    if (!player || !player->IsString() || !token || !token->IsString() || !life ||
        !life->IsNumber()) {
        error = "sign-in failed: the server's answer is not a session";
        return;
    }
    _token = token->AsString();
    _tokenLife = life->AsDouble();
    _tokenAge = 0.0;
    // A refresh for the same player skips the file write.
    if (player->AsString() != _playerId) {
        _playerId = player->AsString();
        std::ofstream(_settings.dataFolder / kFolderName / kPlayerFileName) << _playerId << "\n";
    }
}

void OnlineSession::SignIn(std::function<void(const std::string& error)> done) {
    std::string error;
    if (!_settings.enabled)
        error = "online play is switched off";
    else if (_settings.serverUrl.empty())
        error = "no server address";
    else if (!LoadOrCreateCredentials(error))
        error = "cannot keep the device's credentials: " + error;
    if (!error.empty()) {
        Answer([done, error](const HttpResponse&) { done(error); }, error);
        return;
    }
    // Keeps Step from starting another sign-in while this one is unanswered.
    _signingIn = true;
    HttpRequest request;
    request.method = "POST";
    // This goes to the client directly, so the full URL, content type and time-out that Send would
    // add are set by hand.
    request.url = _settings.serverUrl + "/v1/auth/signin";
    request.headers = {"Content-Type: application/json"};
    request.body = "{\"deviceId\":" + JsonQuote(_deviceId) +
                   ",\"deviceSecret\":" + JsonQuote(_deviceSecret) + "}";
    request.timeoutSeconds = _settings.requestTimeoutSeconds;
    _client->Send(std::move(request), [this, done](HttpResponse response) {
        _signingIn = false;
        std::string failure;
        TakeSession(response, failure);
        if (failure.empty()) {
            // Stops the countdown before the subscribers run; they in turn run before done.
            _retryIn = -1.0;
            _signedIn.Invoke();
        } else if (_retryIn < 0.0) {
            _retryIn = _settings.retrySeconds;
        }
        if (done)
            done(failure);
    });
}

void OnlineSession::ClearToken() {
    _token.clear();
}

// Takes a path, not a full URL, and puts the server address in front. Passing authorized as false
// lets a call go out before any sign-in.
void OnlineSession::Send(HttpRequest request, HttpClient::Done done, bool authorized) {
    if (!_settings.enabled) {
        Answer(std::move(done), "online play is switched off");
        return;
    }
    if (authorized && !IsSignedIn()) {
        Answer(std::move(done), "not signed in");
        return;
    }
    request.url = _settings.serverUrl + request.url;
    // Zero or less means the caller set no time-out of its own.
    if (request.timeoutSeconds <= 0.0)
        request.timeoutSeconds = _settings.requestTimeoutSeconds;
    if (authorized)
        request.headers.push_back("Authorization: Bearer " + _token);
    if (!request.body.empty())
        request.headers.push_back("Content-Type: application/json");
    _client->Send(std::move(request), [this, done, authorized](HttpResponse response) {
        if (authorized && response.status == 401) {
            _token.clear();
            // A countdown already running is kept; only an idle one is made due now.
            if (_retryIn < 0.0)
                _retryIn = 0.0;
        }
        if (done)
            done(std::move(response));
    });
}

void OnlineSession::Update(double realDeltaSeconds) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double threadStart = ThreadSeconds();
    const long sleepsBefore = Sleeps();
    Step(realDeltaSeconds);
    _updated.Invoke(realDeltaSeconds);
    // Counts the Update once, however often the thread slept in it.
    if (Sleeps() != sleepsBefore)
        ++_updatesThatWaited;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The two maxima are kept separately and may come from different Updates.
    _longest.wallSeconds = std::max(_longest.wallSeconds, wall);
    _longest.threadSeconds = std::max(_longest.threadSeconds, ThreadSeconds() - threadStart);
}

void OnlineSession::Step(double realDeltaSeconds) {
    // The queue is taken out first: a callback may call Send and queue a new local answer, which
    // would disturb the loop. Such answers wait for the next Step.
    auto local = std::move(_local);
    _local.clear();
    for (auto& [done, response] : local)
        if (done)
            done(std::move(response));
    // Pumped before the switch is looked at, so requests sent before switching off can still be
    // answered.
    _client->Pump();
    if (!_settings.enabled)
        return;

    if (IsSignedIn()) {
        _tokenAge += realDeltaSeconds;
        // With a life of 3600 and a share of 0.8, the refresh goes out once the age reaches 2880
        // seconds. _refreshing holds back a second one meanwhile.
        if (!_refreshing && _tokenAge >= _tokenLife * _settings.refreshAtShare) {
            _refreshing = true;
            HttpRequest request;
            request.method = "POST";
            request.url = "/v1/auth/refresh";
            request.body = "{}";
            Send(std::move(request), [this](HttpResponse response) {
                _refreshing = false;
                std::string error;
                // Send's own handler has already dropped the token and made a sign-in due, so
                // nothing is left to do here.
                if (response.status == 401)
                    return;  // signs in again in a later Update
                if (!response.Answered()) {
                    _tokenAge -= _settings.retrySeconds;  // the token still holds; try later
                    return;
                }
                TakeSession(response, error);
                if (!error.empty())
                    engine::Log::Warning("token refresh: " + error);
            });
        }
        return;
    }
    if (_retryIn < 0.0 || _signingIn)
        return;
    // From 5.0, Updates of 0.5 seconds reach zero on the tenth, which signs in.
    _retryIn -= realDeltaSeconds;
    if (_retryIn <= 0.0)
        SignIn({});
}

}  // namespace Corvane::Runtime::Online
