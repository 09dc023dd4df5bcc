// analytics_factory.cpp -- fan-out and sequential initialisation of the sources.
#include "services/analytics/analytics_factory.h"

#include <utility>

namespace Corvane::Runtime::Analytics {

AnalyticsFactory::AnalyticsFactory(std::vector<std::unique_ptr<IAnalyticSource>> sources)
    : _sources(std::move(sources)), _self(std::make_shared<AnalyticsFactory*>(this)) {}

ServiceTask AnalyticsFactory::Init() {
    ServiceTask result;
    InitFrom(0, result);
    return result;
}

void AnalyticsFactory::InitFrom(std::size_t index, ServiceTask result) {
    if (index >= _sources.size()) {
        result.Succeed();
        return;
    }
    std::weak_ptr<AnalyticsFactory*> self = _self;
    _sources[index]->Init().Then([self, index, result](const ServiceTask& done) {
        if (done.IsFailed()) {
            result.Fail(done.Error());
            return;
        }
        if (const auto alive = self.lock()) {
            (*alive)->InitFrom(index + 1, result);
        } else {
            result.Fail("the analytics pipeline was destroyed during its initialisation");
        }
    });
}

void AnalyticsFactory::TrackEvent(std::string_view eventName, const EventParameters& options) {
    for (const auto& source : _sources) {
        source->TrackEvent(eventName, options);
    }
}

}  // namespace Corvane::Runtime::Analytics
