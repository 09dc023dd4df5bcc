// analytics_factory.cpp -- collecting the sources, fan-out and sequential initialisation.
#include "services/analytics/analytics_factory.h"

#include <utility>

#include "engine/scene/scene_object.h"

namespace Corvane::Runtime::Analytics {

// Rebuilds the list from scratch. A source attached after this is not in it and gets no events
// until the factory wakes again.
void AnalyticsFactory::Awake() {
    _sources.clear();
    for (IAnalyticSource* source : GetObject().GetComponentsInChildren<IAnalyticSource>()) {
        // Only components are collected, so the cast always finds one.
        const auto* owner = dynamic_cast<const engine::Component*>(source);
        _sources.push_back(Entry{engine::Handle<engine::Component>(owner), source});
    }
}

// The raw source pointer may dangle once its component is destroyed, so it is reached only through
// this check of the owner's handle.
IAnalyticSource* AnalyticsFactory::Live(const Entry& entry) const {
    return entry.owner.IsAlive() ? entry.source : nullptr;
}

ServiceTask AnalyticsFactory::Init() {
    ServiceTask result;
    InitFrom(0, result);
    return result;
}

void AnalyticsFactory::InitFrom(std::size_t index, ServiceTask result) {
    while (index < _sources.size() && Live(_sources[index]) == nullptr) {
        ++index;
    }
    // Also the way out for an empty list or one whose sources are all gone: the task then
    // succeeds.
    if (index >= _sources.size()) {
        result.Succeed();
        return;
    }
    // The shared cell dies with the factory, so a source that answers late finds the lock empty
    // and does not call into a destroyed object.
    std::weak_ptr<AnalyticsFactory*> self = _self;
    Live(_sources[index])->Init().Then([self, index, result](const ServiceTask& done) {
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
    for (const Entry& entry : _sources) {
        if (IAnalyticSource* source = Live(entry)) {
            source->TrackEvent(eventName, options);
        }
    }
}

}  // namespace Corvane::Runtime::Analytics
