// Remote configuration: availability, subscriber order, typed reads and giving up.
#include "services/remote/remote_config.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/services/remote/fake_remote_config_service.h"

namespace Corvane::Runtime::Remote {
namespace {

using testing::FakeRemoteConfigService;

// Checks when RemoteConfig becomes available, in which order it notifies and what its typed reads
// return, with a fake service whose fetch the test completes by hand. The fixture gives the fake
// to the config but keeps a raw pointer to steer it, and each Recorder appends its name to one
// shared list, so the list shows who was called and in what order. Subscribers are notified after
// a fetch of either status, an ignoring Init, a timeout reached through Update, or
// ReportLoadedWithoutValues.
struct Recorder : IRemoteConfigSubscriber {
    Recorder(std::string name, std::vector<std::string>& calls)
        : name(std::move(name)), calls(calls) {}
    void RemoteConfigDidLoad() override { calls.push_back(name); }
    std::string name;
    std::vector<std::string>& calls;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        auto service = std::make_unique<FakeRemoteConfigService>();
        // Taken before the move below, which leaves service null. The config owns the fake, so the
        // pointer must not be used once config is gone.
        fake = service.get();
        // Goes into fetched, not held, so the service is empty until a successful CompleteFetch.
        // The types have to match what the fake's getters ask for: int64_t, double, string and
        // bool.
        fake->fetched = {{"INT", std::int64_t{42}},
                         {"FLOAT", 0.1},
                         {"TEXT", std::string("hello")},
                         {"FLAG", true}};
        config = std::make_unique<RemoteConfig>(std::move(service), log);
    }

    // Declared before config, which is built with it, so it is destroyed after config.
    Log log;
    FakeRemoteConfigService* fake = nullptr;
    std::unique_ptr<RemoteConfig> config;
    std::vector<std::string> calls;
};

TEST_F(RemoteConfigTest, SubscribersAreNotifiedLastAddedFirstWhenTheFetchCompletes) {
    Recorder a("A", calls), b("B", calls), c("C", calls);
    auto sa = config->AddRecipient(a);
    auto sb = config->AddRecipient(b);
    auto sc = config->AddRecipient(c);
    config->Init(false);
    EXPECT_EQ(fake->fetchCount, 1);
    EXPECT_TRUE(calls.empty()) << "the fetch completes in a later frame, not inside Init";
    EXPECT_FALSE(config->IsRemoteAvailable());

    // Runs the config's callback before returning, so the subscribers have been notified by the
    // next line without any Update.
    fake->CompleteFetch();
    EXPECT_TRUE(config->IsRemoteAvailable());
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(sa.IsPending());
}

TEST_F(RemoteConfigTest, LateSubscriberIsCalledAtOnce) {
    config->Init(false);
    fake->CompleteFetch();
    Recorder late("late", calls);
    // The call to late happens inside AddRecipient, so the returned subscription is already spent.
    auto subscription = config->AddRecipient(late);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    EXPECT_FALSE(subscription.IsPending());
}

TEST_F(RemoteConfigTest, DroppedSubscriptionIsNotNotified) {
    Recorder a("A", calls), b("B", calls);
    auto sa = config->AddRecipient(a);
    {
        // Lives only to the end of this block; its destruction before Init is what removes B.
        auto sb = config->AddRecipient(b);
        EXPECT_TRUE(sb.IsPending());
    }
    config->Init(false);
    fake->CompleteFetch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(RemoteConfigTest, ReadsGiveNoValueBeforeAvailability) {
    fake->held = fake->fetched;  // even what the service already holds stays hidden
    config->Init(false);
    // EXPECT_FALSE on a read checks that there is no value. It does not compare with false or
    // zero, and FLAG is in fact true here.
    EXPECT_FALSE(config->GetInt("INT"));
    EXPECT_FALSE(config->GetString("TEXT"));
    EXPECT_FALSE(config->GetBool("FLAG"));
    EXPECT_FALSE(config->GetFloat("FLOAT"));
}

TEST_F(RemoteConfigTest, TypedReadsAfterTheFetch) {
    config->Init(false);
    fake->CompleteFetch();
    EXPECT_EQ(config->GetInt("INT"), 42);
    // One stored int64_t serves both integer widths.
    EXPECT_EQ(config->GetLong("INT"), 42);
    EXPECT_EQ(config->GetString("TEXT"), "hello");
    EXPECT_EQ(config->GetBool("FLAG"), true);
    EXPECT_EQ(config->GetFloat("FLOAT"), 0.1f);
    // Through the float read: 0.1 at float precision, not the double 0.1.
    EXPECT_EQ(config->GetDouble("FLOAT"), static_cast<double>(0.1f));
    EXPECT_NE(config->GetDouble("FLOAT"), 0.1);
}

TEST_F(RemoteConfigTest, AbsentKeysGiveNoValue) {
    config->Init(false);
    fake->CompleteFetch();
    EXPECT_FALSE(config->GetInt("MISSING"));
    EXPECT_FALSE(config->GetString("MISSING"));
    EXPECT_FALSE(config->GetBool("MISSING"));
    EXPECT_FALSE(config->GetDouble("MISSING"));
}

TEST_F(RemoteConfigTest, FailedFetchCountsAsCompleted) {
    Recorder a("A", calls);
    auto sa = config->AddRecipient(a);
    config->Init(false);
    // With this status the fake does not copy fetched into held, so the config becomes available
    // while INT is still absent.
    fake->CompleteFetch(FetchStatus::Failed);
    EXPECT_TRUE(config->IsRemoteAvailable());
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_FALSE(config->GetInt("INT"));
}

TEST_F(RemoteConfigTest, IgnoringNotifiesEveryoneAtOnceAndFetchesNothing) {
    Recorder a("A", calls), b("B", calls);
    auto sa = config->AddRecipient(a);
    auto sb = config->AddRecipient(b);
    // Notifies before returning, in the same last-added-first order as a completed fetch.
    config->Init(true);
    EXPECT_EQ(fake->fetchCount, 0);
    EXPECT_TRUE(config->IsRemoteAvailable());
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));
    // Nothing was fetched: a first run holds nothing, so every caller uses its default.
    EXPECT_FALSE(config->GetInt("INT"));
    // Whatever the service already held is still read.
    fake->held = {{"TEXT", std::string("cached")}};
    EXPECT_EQ(config->GetString("TEXT"), "cached");
}

TEST_F(RemoteConfigTest, FailingReadIsLoggedAndGivesNoValue) {
    engine::LogCapture capture;
    config->Init(false);
    fake->CompleteFetch();
    // Set only after the fetch, so that loading succeeds and just the read fails. HasKey then
    // throws, and the config must turn the exception into log lines with the key and the message.
    fake->failReads = true;
    EXPECT_FALSE(config->GetInt("INT"));
    EXPECT_TRUE(capture.Has("ERROR        Getting key INT"));
    EXPECT_TRUE(capture.Has("service down"));
}

TEST_F(RemoteConfigTest, WrongTypedValueIsLoggedAndGivesNoValue) {
    engine::LogCapture capture;
    config->Init(false);
    fake->CompleteFetch();
    // TEXT exists but holds a string, so the fake's integer read throws; the caller sees no value
    // and the log names the key.
    EXPECT_FALSE(config->GetInt("TEXT"));
    EXPECT_TRUE(capture.Has("ERROR        Getting key TEXT"));
}

TEST_F(RemoteConfigTest, FetchTimeoutReportsLoadedWithNoValues) {
    engine::LogCapture capture;
    Recorder a("A", calls);
    auto sa = config->AddRecipient(a);
    config->Init(false);
    // 420 steps make 7 s. The 61 steps of the second loop bring the total to 481, about 8.02 s,
    // one step past the limit so that rounding in the sum cannot leave it just short.
    for (int frame = 0; frame < 7 * 60; ++frame) {
        config->Update(1.0 / 60.0);
    }
    EXPECT_FALSE(config->IsRemoteAvailable()) << "seven seconds is still within the timeout";
    for (int frame = 0; frame < 61; ++frame) {
        config->Update(1.0 / 60.0);
    }
    EXPECT_TRUE(config->IsRemoteAvailable());
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(capture.HasPart("did not complete within 8 s"));

    // The late fetch changes nothing: the run stays on its defaults.
    fake->CompleteFetch();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    // The late CompleteFetch did copy INT = 42 into held, so this shows that the config no longer
    // reads from the service after a timeout.
    EXPECT_FALSE(config->GetInt("INT"));
}

TEST_F(RemoteConfigTest, GivingUpBeforeInitNotifiesAndKeepsReadsEmpty) {
    engine::LogCapture capture;
    Recorder a("A", calls);
    auto sa = config->AddRecipient(a);
    config->ReportLoadedWithoutValues("start-up failed");
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(capture.Has(
        "ERROR        Remote configuration not loaded: start-up failed; using default values"));
    // Giving up is final: a later Init must not start a fetch.
    config->Init(false);
    EXPECT_EQ(fake->fetchCount, 0);
}

TEST_F(RemoteConfigTest, SecondInitDoesNothing) {
    config->Init(false);
    // A second fetch would raise fetchCount to 2, and an honoured Init(true) would make the config
    // available; the checks below rule out both.
    config->Init(false);
    config->Init(true);
    EXPECT_EQ(fake->fetchCount, 1);
    EXPECT_FALSE(config->IsRemoteAvailable());
}

TEST_F(RemoteConfigTest, DefaultsHoldTheServicesKeysAndMergeAddedOnesAtInit) {
    // A reference to the config's own table, so the entries merged by Init show up through it
    // without asking again.
    const RemoteValueTable& defaults = config->DefaultValues();
    EXPECT_EQ(std::get<std::string>(defaults.at("LNDAYS")), "array: 0.916, 2.916, 3.916, 6.916");
    EXPECT_EQ(std::get<bool>(defaults.at("RATING_ENABLED")), true);
    EXPECT_EQ(std::get<std::string>(defaults.at("RATING_MATCH_END")), "-1");

    // Static calls, not made on config, so added defaults wait outside the instance. They are
    // absent from its table until Init merges them in.
    RemoteConfig::AddDefaultValue("EXTRA", std::int64_t{3});
    RemoteConfig::AddDefaultValues({{"OTHER", std::string("x")}});
    EXPECT_EQ(defaults.count("EXTRA"), 0u);
    config->Init(false);
    EXPECT_EQ(std::get<std::int64_t>(defaults.at("EXTRA")), 3);
    EXPECT_EQ(std::get<std::string>(defaults.at("OTHER")), "x");
    fake->CompleteFetch();
    EXPECT_FALSE(config->GetInt("EXTRA")) << "reads never consult the defaults";
}

}  // namespace
}  // namespace Corvane::Runtime::Remote
