// Embedded platform: environments, latency, anonymous players on disk, injected failures.
#include "services/platform/embedded_game_services.h"

#include <fstream>
#include <vector>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include "services/platform/system_network_monitor.h"
#include "tests/services/platform/temp_folder.h"

namespace Corvane::Runtime::Platform {
namespace {

// Exercises the embedded platform by pumping its frame updates by hand, so latency is measured in
// simulated time and no test sleeps. Most tests build a platform on the fixture's temporary
// folder, initialise it, sign in and inspect the player identity, which lives on disk and so
// carries over to another platform on the same folder. Failures are injected through the
// platform's own switches. The last tests cover the network monitor, using hand-made interface
// lists in place of the machine's own.
class EmbeddedPlatformTest : public ::testing::Test {
protected:
    // Platforms made in one test share the folder, which is how a later run of the game is
    // imitated.
    std::unique_ptr<EmbeddedGameServices> MakePlatform() {
        EmbeddedPlatformSettings settings;
        settings.dataFolder = folder.Path();
        // At 1/60 s a frame this is 6 frames, well inside the 60-frame limit of the pump below.
        settings.responseDelaySeconds = 0.1;
        return std::make_unique<EmbeddedGameServices>(settings);
    }
    // Pumps frames of 1/60 s until `task` is done (or a second has passed).
    static int PumpUntilDone(EmbeddedGameServices& platform, const ServiceTask& task) {
        // The count is returned so that a test can check latency. A result of 60 can also mean
        // that the task never finished, so callers check the task or state themselves.
        int frames = 0;
        while (!task.IsDone() && frames < 60) {
            platform.Update(1.0 / 60.0);
            ++frames;
        }
        return frames;
    }
    // Returns void because ASSERT macros need it. A failed assertion leaves only this helper, and
    // the calling test goes on.
    void Initialize(EmbeddedGameServices& platform) {
        const ServiceTask init = platform.InitializeAsync({});
        PumpUntilDone(platform, init);
        ASSERT_EQ(platform.State(), PlatformState::Initialized);
    }
    // Returns the task's error text, where an empty string means success. Callers compare with ""
    // for both outcomes.
    std::string SignIn(EmbeddedGameServices& platform) {
        const ServiceTask task = platform.Authentication().SignInAnonymouslyAsync();
        PumpUntilDone(platform, task);
        EXPECT_TRUE(task.IsDone());
        return task.Error();
    }

    testing::TempFolder folder;
};

TEST_F(EmbeddedPlatformTest, InitialisationAnswersAfterTheLatencyInTheNamedEnvironment) {
    auto platform = MakePlatform();
    const ServiceTask task = platform->InitializeAsync({std::string(kDevEnvironment)});
    EXPECT_EQ(platform->State(), PlatformState::Initializing);
    const int frames = PumpUntilDone(*platform, task);
    // 0.1 s divided by 1/60 s is 6 frames. A seventh is allowed because summed fractions may fall
    // just short of 0.1.
    EXPECT_GE(frames, 6) << "0.1 s at 60 frames a second";
    EXPECT_LE(frames, 7);
    EXPECT_FALSE(task.IsFailed());
    EXPECT_EQ(platform->State(), PlatformState::Initialized);
    EXPECT_EQ(platform->EnvironmentName(), "dev");

    // With no environment named, the platform must choose production by itself.
    auto production = MakePlatform();
    const ServiceTask second = production->InitializeAsync({});
    PumpUntilDone(*production, second);
    EXPECT_EQ(production->EnvironmentName(), "production");
}

TEST_F(EmbeddedPlatformTest, InjectedInitialisationFailure) {
    auto platform = MakePlatform();
    platform->Failures().initialize = true;
    const ServiceTask task = platform->InitializeAsync({});
    PumpUntilDone(*platform, task);
    EXPECT_TRUE(task.IsFailed());
    // A failed start returns to the initial state rather than staying in Initializing.
    EXPECT_EQ(platform->State(), PlatformState::Uninitialized);
}

// Initialisation is left out on purpose; the task must still finish, with an error, instead of
// hanging.
TEST_F(EmbeddedPlatformTest, SignInBeforeInitialisationFails) {
    auto platform = MakePlatform();
    EXPECT_NE(SignIn(*platform), "");
    EXPECT_FALSE(platform->Authentication().IsSignedIn());
}

TEST_F(EmbeddedPlatformTest, FirstSignInCreatesAPlayerKeptAcrossRuns) {
    std::string firstId;
    {
        auto platform = MakePlatform();
        Initialize(*platform);
        EXPECT_FALSE(platform->Authentication().IsSignedIn());
        EXPECT_EQ(SignIn(*platform), "");
        EXPECT_TRUE(platform->Authentication().IsSignedIn());
        firstId = platform->Authentication().PlayerId();
        EXPECT_TRUE(PlayerIdentityStore::IsUuid(firstId)) << firstId;
        // A UUID is grouped 8-4-4-4-12, so the third group starts at index 8 + 1 + 4 + 1 = 14, and
        // its first digit is the version.
        EXPECT_EQ(firstId[14], '4') << "a random (version 4) UUID";

        const auto file = platform->Identities().FilePath();
        const auto perms = std::filesystem::status(file).permissions();
        // Masks out the owner's bits, so the check fails if group or others have even one
        // permission.
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << "the session token is readable by its owner only";
        const auto loaded = platform->Identities().Load();
        EXPECT_EQ(loaded.identity.playerId, firstId);
        EXPECT_EQ(loaded.identity.sessionToken.size(), 64u);
    }
    // The first platform is gone by now, so the id can only come back from the file.
    auto nextRun = MakePlatform();
    Initialize(*nextRun);
    EXPECT_EQ(SignIn(*nextRun), "");
    EXPECT_EQ(nextRun->Authentication().PlayerId(), firstId);
}

// Clearing the session drops the stored identity, so the next sign-in creates a different player
// instead of restoring the first.
TEST_F(EmbeddedPlatformTest, ClearedSessionStartsAFreshPlayer) {
    auto platform = MakePlatform();
    Initialize(*platform);
    SignIn(*platform);
    const std::string firstId = platform->Authentication().PlayerId();
    platform->Authentication().ClearSessionToken();
    EXPECT_EQ(SignIn(*platform), "");
    EXPECT_NE(platform->Authentication().PlayerId(), firstId);
}

TEST_F(EmbeddedPlatformTest, UnreadableIdentityFailsSignInAndIsMovedAsideWhenCleared) {
    auto platform = MakePlatform();
    Initialize(*platform);
    // Overwrites the identity before any sign-in has read it, so the sign-in meets broken JSON.
    std::ofstream(platform->Identities().FilePath()) << "{ not json";
    EXPECT_NE(SignIn(*platform), "");
    // Signing in doesn't replace an unreadable file by itself. Clearing moves it to a ".corrupt"
    // name, which keeps its content and frees the path for a new player.
    platform->Authentication().ClearSessionToken();
    EXPECT_TRUE(std::filesystem::exists(platform->Identities().FilePath().string() + ".corrupt"));
    EXPECT_EQ(SignIn(*platform), "");
    EXPECT_TRUE(platform->Authentication().IsSignedIn());
}

// A leftover temporary file that is open to everyone must not pass its permissions on to the saved
// identity.
TEST_F(EmbeddedPlatformTest, LeftoverTemporaryDoesNotWidenTheIdentityFile) {
    PlayerIdentityStore store(folder.Path());
    const auto temporary = store.FilePath().string() + ".tmp";
    std::ofstream(temporary) << "left by a crash";
    std::filesystem::permissions(temporary, std::filesystem::perms::all);
    std::string error;
    ASSERT_TRUE(store.Save({PlayerIdentityStore::NewUuid(), "token"}, error)) << error;
    const auto perms = std::filesystem::status(store.FilePath()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(EmbeddedPlatformTest, InjectedSignInFailuresAreCounted) {
    auto platform = MakePlatform();
    Initialize(*platform);
    // A count, not a switch: the first sign-in uses it up and the second succeeds.
    platform->Failures().signIns = 1;
    EXPECT_NE(SignIn(*platform), "");
    EXPECT_FALSE(platform->Authentication().IsSignedIn());
    EXPECT_EQ(SignIn(*platform), "");
    EXPECT_TRUE(platform->Authentication().IsSignedIn());
}

// Only the forced case has a predictable result. The other call depends on the machine, so its
// value is discarded.
TEST(SystemNetworkMonitor, ForcedOfflineReportsNoConnection) {
    EXPECT_FALSE(SystemNetworkMonitor(true).IsConnected());
    // Whatever the machine reports, asking must be safe.
    (void)SystemNetworkMonitor(false).IsConnected();
}

// One interface of a hand-made list, as getifaddrs reports it.
struct Interface {
    int family;  // AF_UNSPEC: no address
    unsigned flags;
};

// Links the entries into the kind of list getifaddrs returns and asks the monitor about it. Both
// vectors get their full size first, because the entries hold pointers into them that a
// reallocation would invalidate.
bool Decide(const std::vector<Interface>& interfaces) {
    std::vector<sockaddr> addresses(interfaces.size());
    std::vector<ifaddrs> entries(interfaces.size());
    for (std::size_t i = 0; i < interfaces.size(); ++i) {
        addresses[i].sa_family = static_cast<sa_family_t>(interfaces[i].family);
        entries[i] = {};
        entries[i].ifa_flags = interfaces[i].flags;
        // getifaddrs may report an interface with a null address, and AF_UNSPEC stands for that
        // here.
        entries[i].ifa_addr = interfaces[i].family == AF_UNSPEC ? nullptr : &addresses[i];
        entries[i].ifa_next = i + 1 < entries.size() ? &entries[i + 1] : nullptr;
    }
    // An empty vector has no element 0 to point at, so no interfaces becomes a null list.
    return SystemNetworkMonitor::HasConnectedInterface(entries.empty() ? nullptr : &entries[0]);
}

TEST(SystemNetworkMonitor, OnlyAnUpRunningNonLoopbackInterfaceWithAnAddressCounts) {
    // Both flags are needed: the cases below drop one at a time and expect no connection.
    constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        bool connected;
    };
    // Each negative case lacks one condition. In the last case only the third entry qualifies, so
    // the search must not stop at the first unsuitable one.
    const Case cases[] = {
        {"none", {}, false},
        {"loopback only",
         {{AF_INET, kLive | IFF_LOOPBACK}, {AF_INET6, kLive | IFF_LOOPBACK}},
         false},
        {"cable out", {{AF_INET, IFF_UP}}, false},
        {"switched off", {{AF_INET, IFF_RUNNING}}, false},
        {"no address", {{AF_UNSPEC, kLive}}, false},
        {"link layer only", {{AF_PACKET, kLive}}, false},
        {"ipv4", {{AF_INET, kLive | IFF_LOOPBACK}, {AF_INET, kLive}}, true},
        {"ipv6 after others", {{AF_PACKET, kLive}, {AF_INET, IFF_UP}, {AF_INET6, kLive}}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decide(c.interfaces), c.connected) << c.name;
    }
}

}  // namespace
}  // namespace Corvane::Runtime::Platform
