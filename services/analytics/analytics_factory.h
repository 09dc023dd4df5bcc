// analytics_factory.h -- hands every event to each analytics source, in order.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "services/analytics/analytic_source.h"

namespace Corvane::Runtime::Analytics {

class AnalyticsFactory {
public:
    // The sources in the order they are attached to the services root.
    explicit AnalyticsFactory(std::vector<std::unique_ptr<IAnalyticSource>> sources = {});

    // Initialises the sources one after the other, each waiting for the one before. A
    // failing source fails the task; the sources after it are not initialised.
    ServiceTask Init();
    // Synchronously, to every source in order.
    void TrackEvent(std::string_view eventName, const EventParameters& options = {});

    std::size_t SourceCount() const { return _sources.size(); }

private:
    void InitFrom(std::size_t index, ServiceTask result);

    std::vector<std::unique_ptr<IAnalyticSource>> _sources;
    // Lets a source that finishes late find out that the factory is gone.
    std::shared_ptr<AnalyticsFactory*> _self;
};

}  // namespace Corvane::Runtime::Analytics
