// online_session.h -- the device's session with the game's server: its anonymous credentials
// (kept owner-only in the data folder), the bearer token and its refresh, and the player's
// online switch. Every networked service sends through it, so with the switch off nothing
// leaves the device. Answers arrive on the main thread, in Update().
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "services/online/http_client.h"
#include "services/platform/online_switch.h"

namespace Corvane::Runtime::Online {

struct OnlineSettings {
    // "http://127.0.0.1:8080"; no trailing slash needed.
    std::string serverUrl;
    // The credentials live in "<dataFolder>/online".
    std::filesystem::path dataFolder;
    // Below the start-up waits, so a stalled server fails the call before the start-up gives up.
    double requestTimeoutSeconds = 6.0;
    // Seconds between sign-in attempts while the server is away.
    double retrySeconds = 5.0;
    // Refreshes the token once this share of its life has passed.
    double refreshAtShare = 0.8;
    // The player's online switch.
    bool enabled = true;
};

class OnlineSession : public Platform::IOnlineSwitch {
public:
    explicit OnlineSession(OnlineSettings settings);
    ~OnlineSession() override;
    OnlineSession(const OnlineSession&) = delete;
    OnlineSession& operator=(const OnlineSession&) = delete;

    const OnlineSettings& Settings() const { return _settings; }
    bool Enabled() const { return _settings.enabled; }
    // Off: every call fails at once and nothing is sent; on again: signs in at the next Update.
    // The choice is kept in the data folder and read back at the next start.
    void SetEnabled(bool enabled);
    bool IsOn() const override { return Enabled(); }
    void Set(bool on) override { SetEnabled(on); }

    // A token is held that the server accepted.
    bool IsSignedIn() const { return !_token.empty(); }
    // The server's id of this device's player; kept from the last sign-in while offline.
    const std::string& PlayerId() const { return _playerId; }

    // Signs in with the device's id and secret (made on first use). `done` gets the failure,
    // empty on success. While signed out, Update() keeps trying every retrySeconds.
    void SignIn(std::function<void(const std::string& error)> done);
    // Forgets the token (not the device's credentials).
    void ClearToken();

    // Sends to a path of the server; `authorized` calls wait for no one: without a token they
    // fail at once (in a later Update). A 401 drops the token so the next Update signs in again.
    void Send(HttpRequest request, HttpClient::Done done, bool authorized = true);

    // Main thread, every frame: answers, token refresh, sign-in retries.
    void Update(double realDeltaSeconds);
    // Runs after each successful sign-in (the first and every one after the server came back).
    [[nodiscard]] engine::Subscription OnSignedIn(std::function<void()> handler) {
        return _signedIn.Subscribe(std::move(handler));
    }

    // Runs at the end of each Update with its real seconds (retry timers of the services).
    [[nodiscard]] engine::Subscription OnUpdate(std::function<void(double)> handler) {
        return _updated.Subscribe(std::move(handler));
    }

    HttpClient& Client() { return *_client; }

    // What one Update cost the main thread, the longest so far: wall time and the thread's own
    // processor time (the part a loaded machine cannot inflate).
    struct UpdateCost {
        double wallSeconds = 0.0;
        double threadSeconds = 0.0;
    };
    const UpdateCost& LongestUpdate() const { return _longest; }
    void ResetLongestUpdate() { _longest = {}; }
    // Updates during which the main thread was put to sleep (it waited on something: the
    // worker, a socket, the disk), counted by the kernel's voluntary context switches.
    long UpdatesThatWaited() const { return _updatesThatWaited; }

private:
    void Step(double realDeltaSeconds);
    bool LoadOrCreateCredentials(std::string& error);
    void Answer(HttpClient::Done done, std::string error);
    void TakeSession(const HttpResponse& response, std::string& error);

    OnlineSettings _settings;
    std::unique_ptr<HttpClient> _client;
    std::string _deviceId;
    std::string _deviceSecret;
    std::string _playerId;
    std::string _token;
    double _tokenLife = 0.0;
    double _tokenAge = 0.0;
    double _retryIn = -1.0;  // < 0: no automatic sign-in pending
    bool _signingIn = false;
    bool _refreshing = false;
    std::vector<std::pair<HttpClient::Done, HttpResponse>> _local;
    engine::Event<> _signedIn;
    engine::Event<double> _updated;
    UpdateCost _longest;
    long _updatesThatWaited = 0;
};

}  // namespace Corvane::Runtime::Online
