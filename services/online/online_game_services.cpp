/*
 * Connects the platform's sign-in and analytics interfaces to the shared session and the durable
 * queue. Recorded events become JSON lines in the queue, whether or not the player is signed in.
 * Update drives the session and, once a sign-in exists and the pause has run out, sends the oldest
 * events as one batch. One batch at most is on its way at a time, and its events stay queued until
 * the answer decides whether they go or wait for another try.
 */
#include "services/online/online_game_services.h"

#include <chrono>
#include <ctime>

#include "engine/core/log.h"
#include "services/online/json_text.h"

namespace Corvane::Runtime::Online {
namespace {

constexpr std::size_t kMaxParameters = 32;
constexpr std::size_t kMaxParameterBytes = 256;
constexpr std::size_t kMaxNameLength = 64;

std::string UtcNowText() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[40];
    // Milliseconds are padded to three digits: 42 ms ends the text in ".042Z".
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(ms));
    return out;
}

// The server refuses a whole batch for one bad event; such a name is kept out of the queue.
bool IsEventName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

// Limits a value by bytes without splitting a character. If a two-byte character occupies bytes
// 255 and 256, text[256] is a continuation byte (10xxxxxx), so the cut moves back to 255 and the
// whole character is left out.
std::string Cut(const std::string& text) {
    if (text.size() <= kMaxParameterBytes)
        return text;
    std::size_t end = kMaxParameterBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;  // not inside a UTF-8 sequence
    return text.substr(0, end);
}

}  // namespace

// Sign-in state as the platform sees it, kept apart from the session's own: an offline start
// counts as signed in here while the session is still trying.
class OnlineGameServices::AnonymousSignIn : public Platform::IAuthenticationService {
public:
    explicit AnonymousSignIn(OnlineSession& session) : _session(session) {}
    bool IsSignedIn() const override { return _signedIn; }
    Platform::ServiceTask SignInAnonymouslyAsync() override {
        Platform::ServiceTask task;
        _session.SignIn([this, alive = std::weak_ptr<int>(_alive), task](const std::string& error) {
            // The session is shared and may run this callback after the object is gone. The weak
            // pointer expires with `_alive`, so the check must come before any use of a member.
            if (alive.expired()) {
                task.Fail("the platform is gone");
                return;
            }
            if (error.empty()) {
                _signedIn = true;
                task.Succeed();
                return;
            }
            // The sign-in failed, but a player id is known and the session is still enabled, so
            // the game can go on under that id. Without an id the task fails with the session's
            // error.
            if (_session.Enabled() && !_session.PlayerId().empty()) {
                engine::Log::Warning("signed in offline as the last known player (" + error +
                                     "); the session keeps trying");
                _signedIn = true;
                task.Succeed();
                return;
            }
            task.Fail(error);
        });
        return task;
    }
    void ClearSessionToken() override { _session.ClearToken(); }
    std::string PlayerId() const override { return _signedIn ? _session.PlayerId() : ""; }

private:
    OnlineSession& _session;
    bool _signedIn = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// Turns events into queue lines. Events recorded before StartDataCollection are discarded, not
// held back.
class OnlineGameServices::QueuedEvents : public Platform::IAnalyticsEventsService {
public:
    explicit QueuedEvents(AnalyticsQueue& queue) : _queue(queue) {}
    Platform::ServiceTask StartDataCollection() override {
        _collecting = true;
        return Platform::ServiceTask::Success();
    }
    bool IsCollecting() const override { return _collecting; }
    void RecordEvent(std::string_view name, const Platform::EventParameters& parameters) override {
        if (!_collecting)
            return;
        if (!IsEventName(name)) {
            engine::Log::Warning("analytics: event name not sent: " + std::string(name));
            return;
        }
        std::string line = "{\"name\":" + JsonQuote(name) + ",\"time\":" + JsonQuote(UtcNowText()) +
                           ",\"params\":{";
        std::size_t count = 0;
        for (const auto& [key, value] : parameters) {
            // Parameters past the 32nd are left out; the event itself is still queued.
            if (count == kMaxParameters)
                break;
            // The counter is tested before it rises, so the first parameter gets no comma and each
            // later one does.
            line += (count++ ? "," : "") + JsonQuote(key) + ":" + JsonQuote(Cut(value));
        }
        line += "}}";
        _queue.Push(std::move(line));
    }

private:
    AnalyticsQueue& _queue;
    bool _collecting = false;
};

// The two helpers keep references to the session and the queue. Both are declared before the
// helpers in the class, so they are built first and destroyed last; keep that order.
OnlineGameServices::OnlineGameServices(std::shared_ptr<OnlineSession> session,
                                       AnalyticsQueueSettings queue)
    : _session(std::move(session)),
      _queue(std::move(queue)),
      _authentication(std::make_unique<AnonymousSignIn>(*_session)),
      _events(std::make_unique<QueuedEvents>(_queue)) {}

OnlineGameServices::~OnlineGameServices() = default;

Platform::ServiceTask OnlineGameServices::InitializeAsync(const Platform::InitializationOptions&) {
    // Nothing to contact yet: the first call to the server is the sign-in.
    _state = Platform::PlatformState::Initialized;
    return Platform::ServiceTask::Success();
}

Platform::IAuthenticationService& OnlineGameServices::Authentication() {
    return *_authentication;
}
Platform::IAnalyticsEventsService& OnlineGameServices::AnalyticsEvents() {
    return *_events;
}

void OnlineGameServices::SendBatch() {
    const std::vector<std::string> batch = _queue.Front(kBatchSize);
    std::string body = "{\"events\":[";
    // The queued lines are already JSON objects, so they are joined as they are, without quoting.
    for (std::size_t i = 0; i < batch.size(); ++i)
        body += (i ? "," : "") + batch[i];
    body += "]}";
    HttpRequest request;
    request.method = "POST";
    request.url = "/v1/analytics/events";
    request.body = std::move(body);
    // Set before Send: if the callback ran within that call, setting the flag afterwards would
    // leave it true and no further batch would go out.
    _sending = true;
    const std::size_t count = batch.size();
    _session->Send(std::move(request),
                   [this, alive = std::weak_ptr<int>(_alive), count](HttpResponse response) {
                       if (alive.expired())
                           return;  // the session outlived this platform
                       _sending = false;
                       if (response.Ok()) {
                           _queue.Pop(count);
                           // A backlog goes out without pauses: 250 waiting events leave as 100,
                           // 100 and 50, each batch after the previous answer. The two-second
                           // pause starts once the queue is empty.
                           _sendIn = _queue.Size() > 0 ? 0.0 : kSendEverySeconds;
                           return;
                       }
                       // A refused batch would block the queue for good; a failing server keeps it.
                       if (response.status == 400 || response.status == 413) {
                           engine::Log::Error("analytics: the server refused a batch, dropped: " +
                                              response.Describe());
                           _queue.Pop(count);
                       }
                       // Reached after a refusal and after a failure alike. Other failures, such
                       // as a 503 or no answer, leave the events in the queue, to be sent again
                       // after the pause.
                       _sendIn = kSendEverySeconds;
                   });
}

void OnlineGameServices::Update(double realDeltaSeconds) {
    _session->Update(realDeltaSeconds);
    // Keeps falling below zero while nothing is sent, so the first event after a quiet spell goes
    // out at the next Update that finds the session signed in, without waiting for a full batch.
    _sendIn -= realDeltaSeconds;
    if (!_sending && _sendIn <= 0.0 && _queue.Size() > 0 && _session->IsSignedIn() &&
        _session->Enabled())
        SendBatch();
}

}  // namespace Corvane::Runtime::Online
