// analytic_source.h -- one destination of the game's analytics events.
#pragma once

#include <string_view>

#include "services/platform/event_parameters.h"
#include "services/platform/service_task.h"

namespace Corvane::Runtime::Analytics {

using Platform::EventParameters;
using Platform::ServiceTask;

class IAnalyticSource {
public:
    virtual ~IAnalyticSource() = default;
    // `parameters` may be empty (events without parameters).
    virtual void TrackEvent(std::string_view eventName, const EventParameters& parameters) = 0;
    virtual ServiceTask Init() = 0;
};

}  // namespace Corvane::Runtime::Analytics
