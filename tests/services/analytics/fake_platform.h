// A game-services platform whose state and answers the test controls.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/platform/game_services_platform.h"

namespace Corvane::Runtime::Platform::testing {

// Holds copies, because the name arrives as a string_view that need not outlive the call.
struct RecordedEvent {
    std::string name;
    EventParameters parameters;
};

class FakeEventsService : public IAnalyticsEventsService {
public:
    // `fail` is read on every call, so a test can switch between refusal and success. A refusal
    // leaves `collecting` as it was.
    ServiceTask StartDataCollection() override {
        if (fail) {
            return ServiceTask::Failure("collection refused");
        }
        collecting = true;
        return ServiceTask::Success();
    }
    bool IsCollecting() const override { return collecting; }
    // Records whatever the state of the platform or of `collecting`, so an empty list proves that
    // the caller held the event back.
    void RecordEvent(std::string_view name, const EventParameters& parameters) override {
        events.push_back({std::string(name), parameters});
    }
    bool fail = false;
    bool collecting = false;
    std::vector<RecordedEvent> events;
};

class FakeAuthentication : public IAuthenticationService {
public:
    bool IsSignedIn() const override { return signedIn; }
    // The task stays open until the test ends it through the copy in `pending`. `signedIn` does
    // not follow by itself; the test sets it.
    ServiceTask SignInAnonymouslyAsync() override {
        ++signInCalls;
        ServiceTask task;
        pending.push_back(task);
        return task;
    }
    void ClearSessionToken() override { ++clearCalls; }
    std::string PlayerId() const override { return signedIn ? "player" : ""; }

    bool signedIn = false;
    int signInCalls = 0;
    int clearCalls = 0;
    std::vector<ServiceTask> pending;
};

class FakePlatform : public IGameServicesPlatform {
public:
    // Moves to Initializing at once and no further: the test completes the task in `pendingInit`
    // and sets `state` to Initialized itself.
    ServiceTask InitializeAsync(const InitializationOptions& options) override {
        environments.push_back(options.environmentName);
        state = PlatformState::Initializing;
        ServiceTask task;
        pendingInit.push_back(task);
        return task;
    }
    PlatformState State() const override { return state; }
    IAuthenticationService& Authentication() override { return auth; }
    IAnalyticsEventsService& AnalyticsEvents() override { return events; }
    void Update(double) override {}

    PlatformState state = PlatformState::Uninitialized;
    std::vector<std::string> environments;
    std::vector<ServiceTask> pendingInit;
    FakeAuthentication auth;
    FakeEventsService events;
};

}  // namespace Corvane::Runtime::Platform::testing
