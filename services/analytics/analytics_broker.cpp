// analytics_broker.cpp -- the platform check, preparation and recording of events.
#include "services/analytics/analytics_broker.h"

namespace Corvane::Runtime::Analytics {

ServiceTask AnalyticsBroker::Init() {
    return _platform.AnalyticsEvents().StartDataCollection();
}

void AnalyticsBroker::TrackEvent(std::string_view eventName, const EventParameters& parameters) {
    if (_platform.State() != Platform::PlatformState::Initialized) {
        // No queue: an event before the platform is up (or with it skipped) is lost.
        _log.Debug("AnalyticBroker dropped event {0}: the platform is not initialised", eventName);
        return;
    }
    // Every platform we ship on processes inside the call, on the main thread.
    Process(AEUtils::AnalyticsEventData{std::string(eventName), parameters});
}

void AnalyticsBroker::Process(const AEUtils::AnalyticsEventData& data) {
    if (!data.Parameters.empty()) {
        _log.Debug("AnalyticBroker tracking event {0}", data.EventName);
    }
    // Events without parameters are recorded too, so the file shows everything reported.
    _platform.AnalyticsEvents().RecordEvent(data.EventName, data.Parameters);
}

}  // namespace Corvane::Runtime::Analytics
