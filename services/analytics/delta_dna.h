// delta_dna.h -- the analytics source that only traces events (debug level).
#pragma once

#include "engine/scene/component.h"
#include "services/analytics/analytic_source.h"
#include "services/log/log.h"

namespace Corvane::Runtime::Analytics {

class DeltaDNA : public engine::Component, public IAnalyticSource {
public:
    // `log` must outlive this source (both belong to the services root).
    explicit DeltaDNA(const Log& log) : _log(log) {}
    void TrackEvent(std::string_view eventName, const EventParameters& parameters) override;
    ServiceTask Init() override { return ServiceTask::Success(); }

private:
    const Log& _log;
};

}  // namespace Corvane::Runtime::Analytics
