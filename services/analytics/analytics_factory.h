// analytics_factory.h -- hands every event to each analytics source, in order. The
// sources are the active components implementing IAnalyticSource on the factory's own
// scene object and below it, collected in hierarchy order when the factory wakes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "services/analytics/analytic_source.h"

namespace Corvane::Runtime::Analytics {

class AnalyticsFactory : public engine::Component {
public:
    // Initialises the sources one after the other, each waiting for the one before. A
    // failing source fails the task; the sources after it are not initialised.
    ServiceTask Init();
    // Synchronously, to every source in order; a source removed since is skipped.
    void TrackEvent(std::string_view eventName, const EventParameters& options = {});

    std::size_t SourceCount() const { return _sources.size(); }

protected:
    void Awake() override;

private:
    struct Entry {
        engine::Handle<engine::Component> owner;
        IAnalyticSource* source;
    };
    IAnalyticSource* Live(const Entry& entry) const;
    void InitFrom(std::size_t index, ServiceTask result);

    std::vector<Entry> _sources;
    // Lets a source that finishes late find out that the factory is gone.
    std::shared_ptr<AnalyticsFactory*> _self = std::make_shared<AnalyticsFactory*>(this);
};

}  // namespace Corvane::Runtime::Analytics
