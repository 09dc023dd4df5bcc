// analytics_broker.h -- the source bound to the platform's analytics events service.
// Drops events until the platform is initialised; otherwise prepares each one and
// records it with the events service.
#pragma once

#include "engine/scene/component.h"
#include "services/analytics/analytic_source.h"
#include "services/analytics/analytics_event_data.h"
#include "services/log/log.h"
#include "services/platform/game_services_platform.h"

namespace Corvane::Runtime::Analytics {

class AnalyticsBroker : public engine::Component, public IAnalyticSource {
public:
    // `platform` and `log` must outlive this source (all belong to the services root).
    AnalyticsBroker(Platform::IGameServicesPlatform& platform, const Log& log)
        : _platform(platform), _log(log) {}

    // Starts the events service's data collection; consent is assumed.
    ServiceTask Init() override;
    void TrackEvent(std::string_view eventName, const EventParameters& parameters) override;

private:
    void Process(const AEUtils::AnalyticsEventData& data);

    Platform::IGameServicesPlatform& _platform;
    const Log& _log;
};

}  // namespace Corvane::Runtime::Analytics
