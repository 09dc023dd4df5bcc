// online_game_services.h -- the game-services platform on the game's server: anonymous sign-in
// through the shared session, and analytics events sent in batches from a durable queue (kept
// while offline or while the server fails, sent later in order). An unreachable server with a
// player known from an earlier run signs in offline: the game goes on and the session keeps
// trying in the background.
#pragma once

#include <memory>
#include <string>

#include "services/online/analytics_queue.h"
#include "services/online/online_session.h"
#include "services/platform/game_services_platform.h"

namespace Corvane::Runtime::Online {

class OnlineGameServices : public Platform::IGameServicesPlatform {
public:
    static constexpr std::size_t kBatchSize = 100;
    static constexpr double kSendEverySeconds = 2.0;

    OnlineGameServices(std::shared_ptr<OnlineSession> session, AnalyticsQueueSettings queue);
    ~OnlineGameServices() override;

    Platform::ServiceTask InitializeAsync(const Platform::InitializationOptions& options) override;
    Platform::PlatformState State() const override { return _state; }
    Platform::IAuthenticationService& Authentication() override;
    Platform::IAnalyticsEventsService& AnalyticsEvents() override;
    void Update(double realDeltaSeconds) override;

    AnalyticsQueue& Queue() { return _queue; }
    OnlineSession& Session() { return *_session; }

private:
    class AnonymousSignIn;
    class QueuedEvents;
    void SendBatch();

    std::shared_ptr<OnlineSession> _session;
    AnalyticsQueue _queue;
    std::unique_ptr<AnonymousSignIn> _authentication;
    std::unique_ptr<QueuedEvents> _events;
    Platform::PlatformState _state = Platform::PlatformState::Uninitialized;
    double _sendIn = 0.0;
    bool _sending = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Corvane::Runtime::Online
