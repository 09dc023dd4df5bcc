// The start-up against backends that never answer one of their calls: whichever call stalls, the
// game names it in the log and reaches its first screen once that call's time-out has passed, on
// designer defaults. Played through the composition root on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_root.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "save/cloud/cloud_save_service.h"
#include "services/platform/embedded_game_services.h"
#include "services/platform/startup_timeouts.h"
#include "tests/app/game_root_steps.h"
#include "tests/services/remote/fake_remote_config_service.h"

namespace Ombrel::App {
namespace {

namespace fs = std::filesystem;
namespace Platform = Corvane::Runtime::Platform;
using Controllers::MainMachine::MainMachineState;
using Platform::ServiceTask;
using Platform::StartupCall;

// A task nobody ever completes.
ServiceTask Never() {
    // No handle to the task is kept, so whoever waits on it can go on only by its own time-out.
    return ServiceTask();
}

// Reports a connection whatever the network of the machine running the test, so the cases play the
// same everywhere.
class AlwaysConnected : public Platform::INetworkMonitor {
public:
    bool IsConnected() const override { return true; }
};

// Any backend, with one of its start-up calls answered never.
class StallingPlatform : public Platform::IGameServicesPlatform {
public:
    // The wrappers receive *this before _stall is set. Their constructors only store the
    // reference; _inner and _stall are read later, when a service is called.
    StallingPlatform(std::unique_ptr<Platform::IGameServicesPlatform> inner,
                     std::optional<StartupCall> stall)
        : _inner(std::move(inner)), _auth(*this), _events(*this), _stall(stall) {}

    // A stalled initialisation never reaches the inner backend, so State() goes on reporting a
    // backend that nobody has initialised.
    ServiceTask InitializeAsync(const Platform::InitializationOptions& options) override {
        return Stalls(StartupCall::PlatformInitialisation) ? Never()
                                                           : _inner->InitializeAsync(options);
    }
    Platform::PlatformState State() const override { return _inner->State(); }
    // Hands out the wrapper and not the inner service; otherwise the sign-in would go round the
    // stall check.
    Platform::IAuthenticationService& Authentication() override { return _auth; }
    Platform::IAnalyticsEventsService& AnalyticsEvents() override { return _events; }
    // Passed on whichever call stalls, so the inner backend still gets the frame time for the
    // calls it does handle.
    void Update(double realDeltaSeconds) override { _inner->Update(realDeltaSeconds); }

private:
    // An empty optional equals no call, so the "none" case forwards everything. RemoteFetch and
    // CloudLoad match nothing here either: the test stalls those two with other fakes.
    bool Stalls(StartupCall call) const { return _stall == call; }

    class Auth : public Platform::IAuthenticationService {
    public:
        explicit Auth(StallingPlatform& p) : _p(p) {}
        bool IsSignedIn() const override { return _p._inner->Authentication().IsSignedIn(); }
        ServiceTask SignInAnonymouslyAsync() override {
            return _p.Stalls(StartupCall::AnonymousSignIn)
                       ? Never()
                       : _p._inner->Authentication().SignInAnonymouslyAsync();
        }
        void ClearSessionToken() override { _p._inner->Authentication().ClearSessionToken(); }
        std::string PlayerId() const override { return _p._inner->Authentication().PlayerId(); }

    private:
        StallingPlatform& _p;
    };
    class Events : public Platform::IAnalyticsEventsService {
    public:
        explicit Events(StallingPlatform& p) : _p(p) {}
        // When stalled, the inner service is never told to start, and IsCollecting() keeps giving
        // that service's own answer.
        ServiceTask StartDataCollection() override {
            return _p.Stalls(StartupCall::DataCollection)
                       ? Never()
                       : _p._inner->AnalyticsEvents().StartDataCollection();
        }
        bool IsCollecting() const override { return _p._inner->AnalyticsEvents().IsCollecting(); }
        void RecordEvent(std::string_view name,
                         const Platform::EventParameters& parameters) override {
            _p._inner->AnalyticsEvents().RecordEvent(name, parameters);
        }

    private:
        StallingPlatform& _p;
    };

    // Both wrappers refer back to this object, so it must stay where it was built; the test holds
    // it through a unique_ptr.
    std::unique_ptr<Platform::IGameServicesPlatform> _inner;
    Auth _auth;
    Events _events;
    std::optional<StartupCall> _stall;
};

// A cloud save that never answers a load.
class StallingCloud : public Model::SaveFile::ICloudSaveService {
public:
    // The callback is dropped without being called, so the loader hears neither a result nor an
    // error.
    void LoadItems(const std::vector<std::string>&,
                   std::function<void(Model::SaveFile::CloudLoadResult)>) override {}
    void SaveItems(const std::map<std::string, std::string>&,
                   std::function<void(Model::SaveFile::CloudSaveResult)>) override {}
};

struct Stall {
    // Names both the data folder and the gtest case, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    // Empty for the control case, in which every call is answered.
    std::optional<StartupCall> call;
};

class StartupStall : public ::testing::TestWithParam<Stall> {};

// Steps the game frame by frame until the title or until the allowed time is used up, then looks
// in the log for the stalled call's message and for the fallback that followed it.
TEST_P(StartupStall, NamesTheCallAndReachesTheTitleWithinItsTimeOut) {
    const Stall stall = GetParam();
    const fs::path data = Testing::FreshFolder("stall", stall.name);

    // Opened before the root is built, so that lines logged during construction can be caught as
    // well.
    engine::LogCapture log;
    GameRootOptions o;
    o.launch.dataDir = data;
    o.display = DisplayKind::None;
    // Captures by value, so the factory does not depend on this function's locals whenever the
    // root calls it.
    o.servicesBackends = [data, stall] {
        Corvane::Runtime::ServicesBackends b;
        b.platform =
            std::make_unique<StallingPlatform>(std::make_unique<Platform::EmbeddedGameServices>(
                                                   Platform::EmbeddedPlatformSettings{data, 0.1}),
                                               stall.call);
        b.network = std::make_unique<AlwaysConnected>();
        // The fake is given no answer to return, which leaves the fetch open. The other cases keep
        // the default remote service.
        if (stall.call == StartupCall::RemoteFetch)
            b.remoteConfigService =
                std::make_unique<Corvane::Runtime::Remote::testing::FakeRemoteConfigService>();
        return b;
    };
    // The cloud save is not one of the services' backends, so it is replaced through an option of
    // its own.
    if (stall.call == StartupCall::CloudLoad)
        o.cloudSave = [] { return std::make_shared<StallingCloud>(); };
    GameRoot root(o);

    // A stalled first sign-in is retried once, and the retry stalls too.
    const Platform::StartupTimeouts timeouts;
    double allowed = 3.0;  // the start-up's own latencies, the card's wait not included
    // With a time-out of T seconds a stalled sign-in is allowed 3 + 2T, any other call 3 + T, and
    // the control case just 3.
    if (stall.call)
        allowed += timeouts.For(*stall.call) * (stall.call == StartupCall::AnonymousSignIn ? 2 : 1);
    // The limit counts virtual frames, so a long time-out costs frames to compute and no real
    // waiting.
    const int frames = static_cast<int>(allowed / GameRoot::kVirtualFrameSeconds);
    bool title = false;
    // Ends on the first frame that shows the title. The machine is tested for null first, as it
    // may not exist during the earliest frames.
    for (int i = 0; i < frames && !title; ++i) {
        root.Frame();
        title = root.Machine() &&
                root.Machine()->CurrentStateId() == static_cast<int>(MainMachineState::TITLE);
    }
    EXPECT_TRUE(title) << "still in " << root.Machine()->StateName(root.Machine()->CurrentStateId())
                       << " after " << allowed << " s";
    if (stall.call) {
        // Built by the platform's own function from the same time-out table, so the expected text
        // follows a change to either.
        const std::string line =
            Platform::StalledCallMessage(*stall.call, timeouts.For(*stall.call));
        EXPECT_TRUE(log.HasPart(line)) << line;
        // The services' calls leave the remote values at their defaults; the cloud, the
        // local copy of the save.
        if (stall.call == StartupCall::CloudLoad)
            EXPECT_TRUE(log.HasPart("Cloud Load falhou: " + line));
        else
            EXPECT_TRUE(log.HasPart("using default values"));
    } else {
        // The control case: a start-up whose calls are all answered must not log a time-out, or
        // the message would prove nothing in the other cases.
        EXPECT_FALSE(log.HasPart("did not complete within"));
    }
}

// The last argument replaces gtest's numeric suffixes with Stall::name, so a failure reads as
// "sign_in" and not as an index.
INSTANTIATE_TEST_SUITE_P(Calls, StartupStall,
                         ::testing::Values(Stall{"none", std::nullopt},
                                           Stall{"platform", StartupCall::PlatformInitialisation},
                                           Stall{"sign_in", StartupCall::AnonymousSignIn},
                                           Stall{"data_collection", StartupCall::DataCollection},
                                           Stall{"remote_fetch", StartupCall::RemoteFetch},
                                           Stall{"cloud_load", StartupCall::CloudLoad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Ombrel::App
