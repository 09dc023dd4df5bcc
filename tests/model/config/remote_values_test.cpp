// remote_values_test.cpp -- designer defaults, remote overrides and the lines they log.
#include "model/config/remote/remote_values.h"

#include <gtest/gtest.h>

#include "fake_remote.h"
#include "model/config/remote/remote_lookup.h"
#include "model/config/remote/services_remote_source.h"
#include "tests/services/remote/fake_remote_config_service.h"

namespace Ombrel::Model {
namespace {

using Gameplay::RemoteFloat;
using Gameplay::RemoteInt;
using Gameplay::RemoteString;
using Testing::FakeRemote;

struct ResolutionCase {
    const char* name;
    std::string key;
    bool present;          // the remote configuration holds the key
    std::string remote;    // its value as text, for strings
    std::string expected;  // resolved value as text
    std::vector<std::string> lines;
};

TEST(RemoteValues, ResolveThroughTheRemoteConfigurationAtEachRead) {
    const ResolutionCase cases[] = {
        {"empty key", "", true, "7", "3", {}},
        {"known key", "coins", true, "7", "7", {"read remote int: 7"}},
        {"unknown key", "missing", false, "", "3", {"Remote variable not found: missing"}},
    };
    for (const ResolutionCase& c : cases) {
        FakeRemote remote;
        ScopedRemoteSource scope(remote);
        if (c.present)
            remote.ints[c.key] = std::stoi(c.remote);
        RemoteInt value(c.key, 3);
        EXPECT_EQ(value.ToString(), c.expected) << c.name;
        EXPECT_EQ(remote.lines, c.lines) << c.name;
        EXPECT_EQ(remote.lookups.size(), c.key.empty() ? 0u : 1u) << c.name;
    }
}

TEST(RemoteValues, EveryReadAsksAgain) {
    FakeRemote remote;
    ScopedRemoteSource scope(remote);
    RemoteFloat speed("speed", 1.5f);
    EXPECT_EQ(static_cast<float>(speed), 1.5f);  // before the remote values arrive
    remote.floats["speed"] = 2.25f;
    EXPECT_EQ(static_cast<float>(speed), 2.25f);
    EXPECT_EQ(remote.lines, (std::vector<std::string>{"Remote variable not found: speed",
                                                      "read remote float: 2.25"}));
    EXPECT_EQ(speed.ToString(), "2.25");
}

TEST(RemoteValues, EmptyRemoteStringKeepsTheDefault) {
    struct Case {
        std::optional<std::string> remote;
        std::string expected;
        std::string line;
    };
    const Case cases[] = {
        {std::nullopt, "baseline", "Remote variable not found: experiment"},
        {std::string(""), "baseline", "Remote variable not found: experiment"},
        {std::string("variant_b"), "variant_b", "read remote string: variant_b"},
    };
    for (const Case& c : cases) {
        FakeRemote remote;
        ScopedRemoteSource scope(remote);
        if (c.remote)
            remote.strings["experiment"] = *c.remote;
        RemoteString value("experiment", "baseline");
        EXPECT_EQ(value.Value(), c.expected);
        EXPECT_EQ(remote.lines, std::vector<std::string>{c.line});
    }
}

TEST(RemoteValues, DevelopmentEditorUsesDefaultsWithoutLookingUp) {
    FakeRemote remote;
    ScopedRemoteSource scope(remote);
    remote.ints["coins"] = 99;
    RemoteLookup::SetDevelopmentEditor(true);
    EXPECT_EQ(RemoteInt("coins", 5).Value(), 5);
    RemoteLookup::SetDevelopmentEditor(false);
    EXPECT_TRUE(remote.lookups.empty());
    EXPECT_EQ(RemoteInt("coins", 5).Value(), 99);
}

}  // namespace
}  // namespace Ombrel::Model

namespace Ombrel::Model {
namespace {

using Corvane::Runtime::Remote::RemoteConfig;
using Corvane::Runtime::Remote::testing::FakeRemoteConfigService;

TEST(RemoteValues, ReadTheServicesRemoteConfigurationOnceItHasArrived) {
    auto service = std::make_unique<FakeRemoteConfigService>();
    FakeRemoteConfigService* fake = service.get();
    fake->fetched = {
        {"starting_coins", std::int64_t{250}}, {"gold", 1.5}, {"experiment", std::string("b")}};
    Corvane::Runtime::Log log;
    RemoteConfig config(std::move(service), log);
    ServicesRemoteSource source(config, log);
    ScopedRemoteSource scope(source);

    Gameplay::RemoteInt coins("starting_coins", 100);
    Gameplay::RemoteFloat gold("gold", 1.0f);
    Gameplay::RemoteString experiment("experiment", "a");
    EXPECT_EQ(coins.Value(), 100);  // not fetched yet
    config.Init(false);
    fake->CompleteFetch();
    EXPECT_EQ(coins.Value(), 250);
    EXPECT_EQ(gold.Value(), 1.5f);
    EXPECT_EQ(experiment.Value(), "b");
    EXPECT_EQ(Gameplay::RemoteInt("unknown", 7).Value(), 7);
}

}  // namespace
}  // namespace Ombrel::Model
