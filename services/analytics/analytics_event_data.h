// analytics_event_data.h -- one event as the broker prepares it for the events service.
#pragma once

#include <string>

#include "services/platform/event_parameters.h"

namespace Corvane::Runtime::AEUtils {

struct AnalyticsEventData {
    std::string EventName;
    Platform::EventParameters Parameters;
};

}  // namespace Corvane::Runtime::AEUtils
