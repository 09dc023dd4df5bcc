// The game on its server: a real bastion-server over a real Redis, both started here, and the
// game headless through the composition root on the virtual clock, with one data folder per
// "device".
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/game_root.h"
#include "app/match_run.h"
#include "app/shell/main_machine_msm.h"
#include "engine/core/log.h"
#include "model/progress/persistent_data.h"
#include "save/cloud/cloud_json.h"
#include "save/cloud/online_cloud_save_service.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "screens/leaderboards/leaderboard_host.h"
#include "services/core/cv_main.h"
#include "services/leaderboard/week_key.h"
#include "services/online/online_game_services.h"
#include "services/online/online_session.h"
#include "services/platform/startup_timeouts.h"
#include "tests/app/online/live_server.h"
#include "tests/server/support/http_client.h"

namespace Ombrel::App::Testing {
namespace {

namespace fs = std::filesystem;
using Controllers::MainMachine::MainMachineState;
using Model::SaveFile::PersistentData;

// This is 1800 frames, the limit each wait for the title gets, so a start that hangs fails its
// assertion instead of looping on.
constexpr int kStartFrames = 60 * 30;

// The game's own save object, not a copy read from disk: the tests change coins through it and
// then save it. It needs a machine, which may be null in the first frames, so call it once a state
// has been reached.
std::shared_ptr<PersistentData> SaveOf(GameRoot& root) {
    return root.Machine()->GetData<PersistentData>();
}

// What the server holds of the device's player, read as that device signing in by itself.
struct ServerView {
    Bastion::Server::Testing::HttpClient client;
    std::string playerId, token;

    // Signs in with the identity file the game wrote, so the device must have signed in at least
    // once before. Parsing or `at` throws if the file or a field is missing, which fails the test.
    ServerView(const LiveServer& server, const fs::path& device) : client(server.Port()) {
        const auto identity =
            nlohmann::json::parse(ReadFile(device / "online/player_identity.json"));
        // The two sides name these fields differently: the file's `playerId` goes out as
        // `deviceId` and its `sessionToken` as `deviceSecret`. The player id used in later paths
        // is the one the server answers with.
        const auto session =
            client
                .Post("/v1/auth/signin", {{"deviceId", identity.at("playerId")},
                                          {"deviceSecret", identity.at("sessionToken")}})
                .Json();
        playerId = session.at("playerId");
        token = session.at("token");
    }
    // Returns the stored record, fetched anew on each call: `version` is a number, while `value`
    // is the save as JSON text inside a string, so readers have to parse a second time.
    nlohmann::json Save() {
        return client.Get("/v1/players/" + playerId + "/saves/gamesave", token).Json();
    }
    // Another device's copy written over the stored version: the stored save with `coins`, its
    // save time moved by `laterBySeconds`.
    void WriteOver(int coins, std::int64_t laterBySeconds) {
        // The copy starts from what is stored now, so its version can be given back below as the
        // expected one. The assertions here end only this helper; the calling test goes on after a
        // failure.
        const auto stored = Save();
        auto theirs = Model::SaveFile::FromSaveJson(stored.at("value").get<std::string>()).data;
        ASSERT_TRUE(theirs);
        theirs->gameProgress.Coins.SetValue(coins);
        // A tick is a ten-millionth of a second, so 60 seconds add 600,000,000 ticks and -60 take
        // the same number away.
        theirs->lastSavedTime.ticks += laterBySeconds * 10'000'000;
        // The write names the version just read, so a 200 also shows that nothing else changed the
        // save in between.
        ASSERT_EQ(client
                      .Put("/v1/players/" + playerId + "/saves/gamesave",
                           {{"value", Model::SaveFile::ToSaveJson(*theirs)},
                            {"expectedVersion", stored.at("version")}},
                           token)
                      .status,
                  200);
    }
    // Reads the raw JSON instead of going through FromSaveJson, so the check does not lean on the
    // game's own loader. Coins is stored as an object, and the number sits under its `Value`.
    int SavedCoins() {
        return nlohmann::json::parse(Save().at("value").get<std::string>())
            .at("gameProgress")
            .at("Coins")
            .at("Value");
    }
};

// A returning player on the second stage, the automatic aim playing.
constexpr std::uint32_t kMatchSeed = 5;
// The same seed goes to the automatic aim here and to the ScopedMatchSeed the match tests create,
// so both have to use kMatchSeed.
GameRootOptions MatchOptions(const std::string& url, const fs::path& device) {
    GameRootOptions options = OnlineRootOptions(url, device);
    options.autoplayDelay = 0.3f;
    options.autoplaySeed = kMatchSeed;
    return options;
}
// Written into the root's data folder: call after the root is made, before its first frame.
MatchStart SecondStage() {
    // Stages count from zero, so 1 is the second. The same MatchStart is written to disk and
    // returned for PlayMatch, which keeps the two in agreement.
    MatchStart start;
    start.stage = 1;
    WriteMatchProgress(start);
    return start;
}

// GoogleTest builds a new fixture for each test, so each has its own server and starts with no
// players. The member outlives the test body, so a GameRoot made there is gone before the server
// is.
class OnlineGame : public ::testing::Test {
protected:
    LiveServer server;
};

// The first game is closed before the second starts. The coins are checked on the server in
// between, so a failure shows whether the upload or the download went wrong.
TEST_F(OnlineGame, ASaveOnOneDeviceAppearsOnTheOthersNextStart) {
    const fs::path a = Device("two-devices", "a");
    const fs::path b = Device("two-devices", "b");
    {
        GameRoot root(OnlineRootOptions(server.Url(), a));
        ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
        ASSERT_TRUE(root.Online()->IsSignedIn());
        auto save = SaveOf(root);
        save->gameProgress.Coins.SetValue(4321);
        PersistentData::Save(*save);
        // Saving only starts the upload; these frames give it time to reach the server before the
        // root is destroyed.
        RunOnlineFrames(root, 30);
    }
    // The device's secret never leaves its owner's hands.
    EXPECT_EQ(fs::status(a / "online/player_identity.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ServerView(server, a).SavedCoins(), 4321);

    ShareDevice(a, b);
    GameRoot root(OnlineRootOptions(server.Url(), b));
    ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    // Device b has made no save of its own in this test, so the 4321 has to come from the player
    // it shares with a.
    EXPECT_EQ(SaveOf(root)->gameProgress.Coins.Value(), 4321);
}

struct Race {
    const char* name;
    std::int64_t otherDeviceLaterBySeconds;  // the other device's copy against this one's
};

// OnlineGame already derives from `::testing::Test`, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class SavingAtOnce : public OnlineGame, public ::testing::WithParamInterface<Race> {};

// Both devices start from the version holding 100 coins. The other writes 200 over it, then this
// one saves 300 against the version it knew, which is a conflict. At +60 seconds the server keeps
// 200 and the backup holds 300; at -60 it is the other way round.
TEST_P(SavingAtOnce, TheLaterCopyWinsAndTheOtherIsKeptBesideTheSave) {
    const Race race = GetParam();
    const fs::path a = Device(std::string("race-") + race.name, "a");
    GameRoot root(OnlineRootOptions(server.Url(), a));
    ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    auto save = SaveOf(root);
    save->gameProgress.Coins.SetValue(100);
    PersistentData::Save(*save);
    // The first save has to be uploaded before the other device reads it. Without these frames
    // there might be no stored version to write over.
    RunOnlineFrames(root, 10);

    // The other device writes its own copy over the version this one knows.
    ServerView other(server, a);
    // The shift is measured from the save time of the 100-coin copy. For the other copy to be the
    // later one, less than the 60 seconds may pass on the save's clock before this device saves
    // 300.
    other.WriteOver(200, race.otherDeviceLaterBySeconds);

    save->gameProgress.Coins.SetValue(300);
    PersistentData::Save(*save);
    RunOnlineFrames(root, 10);

    // The save time alone decides, not the order of arrival: in both cases this device is the last
    // to upload.
    const bool theyWin = race.otherDeviceLaterBySeconds > 0;
    EXPECT_EQ(other.SavedCoins(), theyWin ? 200 : 300);
    const fs::path backup = a / "gamesave.conflict.json";
    // A backup must exist whichever side wins, since either way one copy loses its place on the
    // server.
    ASSERT_TRUE(fs::exists(backup));
    const auto kept = Model::SaveFile::FromSaveJson(ReadFile(backup)).data;
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->gameProgress.Coins.Value(), theyWin ? 300 : 200);
}

// The case name becomes part of the test name, where GoogleTest allows only letters, digits and
// underscores. It also names the device folder, so two cases must not share one.
INSTANTIATE_TEST_SUITE_P(Copies, SavingAtOnce,
                         ::testing::Values(Race{"other_later", 60}, Race{"other_earlier", -60}),
                         [](const auto& info) { return std::string(info.param.name); });

// Like the race above, but the second writer is the real program in its own process. The coins it
// ends with are not known beforehand, so its copy is recognised by its save time.
TEST_F(OnlineGame, TwoRealDevicesAtOnceKeepTheLaterCopyAndTheOther) {
    const fs::path a = Device("two-at-once", "a");
    const fs::path b = Device("two-at-once", "b");
    GameRoot root(OnlineRootOptions(server.Url(), a));
    ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    auto save = SaveOf(root);
    save->gameProgress.Coins.SetValue(100);
    PersistentData::Save(*save);
    RunOnlineFrames(root, 10);
    // Taken after the first upload, so that any higher number later must come from the second
    // device.
    const int before = ServerView(server, a).Save().at("version");

    // While this device plays, the same player starts the game on a second one.
    ShareDevice(a, b);
    // The call returns the program's exit code, so the second device has finished before this one
    // runs another frame. This device therefore still goes by the version from before.
    ASSERT_EQ(RunProgram({BOUNCE_BASTION_PATH, "--headless", "--frames", "300", "--starting-level",
                          "4", "--server", server.Url(), "--data-dir", b.string()},
                         b / "run.log"),
              0)
        << ReadFile(b / "run.log");
    const auto between = ServerView(server, a).Save();
    // If the second device had stored nothing, the save below would meet no conflict and the
    // checks after it would prove nothing.
    ASSERT_GT(between.at("version").get<int>(), before) << "the second device saved nothing";
    const auto theirs = Model::SaveFile::FromSaveJson(between.at("value").get<std::string>()).data;
    ASSERT_TRUE(theirs);

    // This device saves later, from the version it knew.
    save->gameProgress.Coins.SetValue(300);
    PersistentData::Save(*save);
    RunOnlineFrames(root, 10);
    EXPECT_EQ(ServerView(server, a).SavedCoins(), 300);
    const auto kept = Model::SaveFile::FromSaveJson(ReadFile(a / "gamesave.conflict.json")).data;
    ASSERT_TRUE(kept);
    // Equal ticks show that the backup is the very copy read from the server above, not an earlier
    // one of this device's.
    EXPECT_EQ(kept->lastSavedTime.ticks, theirs->lastSavedTime.ticks);
}

// Every round ends in a lost conflict and leaves one more backup. The coins equal the round
// number, so the list of kept coins tells which rounds survived and in what order.
TEST_F(OnlineGame, SuccessiveConflictsKeepEveryLosingCopyUpToTheBound) {
    const fs::path a = Device("conflicts", "a");
    GameRoot root(OnlineRootOptions(server.Url(), a));
    ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    auto save = SaveOf(root);
    // WriteOver reads the stored save before replacing it, so one has to be on the server before
    // the first round.
    PersistentData::Save(*save);
    RunOnlineFrames(root, 10);
    ServerView other(server, a);
    // Each round the other device saves a later copy first, so this device's copy loses.
    auto loseOnce = [&](int coins) {
        // The offset keeps the winner's coins apart from the loser's: round 3 puts 100003 on the
        // server and 3 in the backup. Each winner is an hour later than the copy it replaces, so
        // the lead grows by an hour a round.
        other.WriteOver(100000 + coins, 3600);
        save->gameProgress.Coins.SetValue(coins);
        PersistentData::Save(*save);
        RunOnlineFrames(root, 10);
    };
    const Model::SaveFile::OnlineCloudSettings settings;
    // Two rounds more than are kept, so the bound is really passed. Were keptBackups 5, there
    // would be 7 rounds and the copies of rounds 1 and 2 would go.
    const int rounds = settings.keptBackups + 2;
    for (int i = 1; i <= rounds; ++i)
        loseOnce(i);
    std::vector<int> kept;
    for (const fs::path& copy : Model::SaveFile::OnlineCloudSaveService::Backups(a, "gamesave"))
        kept.push_back(
            Model::SaveFile::FromSaveJson(ReadFile(copy)).data->gameProgress.Coins.Value());
    // Newest first; the two oldest went.
    std::vector<int> expected;
    // Counts down from the last round for as many entries as are kept: with 7 rounds and 5 kept,
    // the list is 7, 6, 5, 4, 3.
    for (int i = rounds; i > rounds - settings.keptBackups; --i)
        expected.push_back(i);
    EXPECT_EQ(kept, expected);
    // The plain backup name holds the newest losing copy, so whoever looks only there finds the
    // last round's coins.
    EXPECT_EQ(Model::SaveFile::FromSaveJson(ReadFile(a / "gamesave.conflict.json"))
                  .data->gameProgress.Coins.Value(),
              rounds);
}

TEST_F(OnlineGame, ARemoteConfigurationChangeReachesTheNextStart) {
    const fs::path a = Device("config", "a");
    // Each call is one whole launch. The root is destroyed when the lambda returns, so the next
    // call can know the earlier configuration only from the device's folder.
    auto ratingAtStart = [&] {
        GameRoot root(OnlineRootOptions(server.Url(), a));
        // An EXPECT, because ASSERT_TRUE returns without a value and so does not compile in a
        // lambda that returns one.
        EXPECT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
        return Corvane::Runtime::CvMain::Inst()->RemoteConfig().GetBool("RATING_ENABLED");
    };
    ASSERT_TRUE(server.PutConfig("dev", R"({"RATING_ENABLED": false})"));
    // Comparing with an optional keeps "set to false" apart from "not set": a configuration that
    // failed to arrive would give an empty optional and fail here.
    EXPECT_EQ(ratingAtStart(), std::optional<bool>(false));
    const std::string etag = ReadFile(a / "online/remote_config.etag");
    EXPECT_FALSE(etag.empty());
    // Unchanged: the kept document answers (a 304 carries none).
    EXPECT_EQ(ratingAtStart(), std::optional<bool>(false));
    ASSERT_TRUE(server.PutConfig("dev", R"({"RATING_ENABLED": true})"));
    EXPECT_EQ(ratingAtStart(), std::optional<bool>(true));
    // The new document must replace the stored tag as well. With the old tag kept, the next
    // request would still ask about the old document.
    EXPECT_NE(ReadFile(a / "online/remote_config.etag"), etag);
}

TEST_F(OnlineGame, EventsRecordedOfflineArriveInOrderOnceTheServerIsBack) {
    const fs::path a = Device("analytics", "a");
    GameRoot root(OnlineRootOptions(server.Url(), a));
    ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    // Lets the events of the start itself drain, so the queue is empty and the count taken below
    // includes them.
    RunOnlineFrames(root, 60 * 3);
    // The cast is unchecked. It holds only as long as the online root options make the root
    // install OnlineGameServices as its platform.
    auto& platform = static_cast<Corvane::Runtime::Online::OnlineGameServices&>(
        Corvane::Runtime::CvMain::Inst()->Platform());
    ASSERT_EQ(platform.Queue().Size(), 0u);
    // Used below as an index into the later list, so the names already there must keep their
    // places when the server restarts.
    const std::size_t before = server.DrainedEventNames().size();

    server.Kill();
    for (const char* name : {"offline_first", "offline_second", "offline_third"}) {
        // Each event gets 180 frames with the server away, so failed attempts to send happen
        // between them and must neither drop nor reorder anything.
        platform.AnalyticsEvents().RecordEvent(name, {{"n", name}});
        RunOnlineFrames(root, 60 * 3);
    }
    // At least three rather than exactly three, since the game may record events of its own
    // meanwhile.
    EXPECT_GE(platform.Queue().Size(), 3u);
    // Looks in the queue's file rather than in memory: an event that waits must already be on disk
    // to outlive a quit.
    EXPECT_NE(ReadFile(platform.Queue().FilePath()).find("offline_third"), std::string::npos);

    server.Start();
    // Gives the queue up to 600 frames and stops as soon as it is empty.
    for (int i = 0; i < 60 * 10 && platform.Queue().Size() > 0; ++i)
        FrameWithAnswers(root);
    EXPECT_EQ(platform.Queue().Size(), 0u);
    const auto names = server.DrainedEventNames();
    std::vector<std::string> offline;
    // `rfind` with position 0 matches only at the start of the name. The game's own events are
    // skipped, while an offline event sent twice would still show up as an extra entry.
    for (std::size_t i = before; i < names.size(); ++i)
        if (names[i].rfind("offline_", 0) == 0)
            offline.push_back(names[i]);
    EXPECT_EQ(offline,
              (std::vector<std::string>{"offline_first", "offline_second", "offline_third"}));
}

// The server goes away after 120 frames of play and comes back after the match. In between, the
// match has to end normally and its events have to wait; at the end, the server and the device
// must agree on the coins.
TEST_F(OnlineGame, TheServerKilledMidMatchLosesNothingAndNeverHoldsAFrame) {
    const fs::path a = Device("mid-match", "a");
    {
        // The device has met the server once (so it knows its player).
        GameRoot first(OnlineRootOptions(server.Url(), a));
        ASSERT_TRUE(RunOnlineUntil(first, MainMachineState::TITLE, kStartFrames));
    }
    GameRoot root(MatchOptions(server.Url(), a));
    ScopedMatchSeed seeded(kMatchSeed);
    const MatchStart start = SecondStage();
    // Frames of this loop whose network work put the main thread to sleep.
    int framesThatWaited = 0;
    // The session's counter only grows, so a frame waited when the counter differs from the last
    // reading. Readings of 0, 0, 2, 2 count one frame, although two updates waited.
    long waited = 0;
    int frames = 0;
    auto countWaits = [&] {
        ++frames;
        const long now = root.Online()->UpdatesThatWaited();
        framesThatWaited += now != waited ? 1 : 0;
        waited = now;
    };
    int playingFrames = 0;
    // At most 18,000 frames; the callback runs along with them and is where the server is killed.
    const auto summary = PlayMatch(root, start, 60 * 300, [&](int) {
        countWaits();
        // The machine may not exist in the first frames. Because `&&` stops early, playingFrames
        // grows only in the PLAYING state, and the equality makes the kill happen once, at the
        // 120th such frame.
        if (root.Machine() &&
            root.Machine()->CurrentStateId() == static_cast<int>(MainMachineState::PLAYING) &&
            ++playingFrames == 60 * 2)
            server.Kill();
        WaitForAnswers(root, 2.0);
    });
    ASSERT_FALSE(summary.result.empty());
    // Exactly 120 would mean the match stopped on the frame of the kill; more than that proves
    // that play went on without the server.
    ASSERT_GT(playingFrames, 60 * 2) << "the match ended before the server went away";
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            FrameWithAnswers(root);
            countWaits();
        }
    };
    // Frames after the match, still without the server, so that its closing events reach the queue
    // before the check.
    run(60 * 2);
    auto& platform = static_cast<Corvane::Runtime::Online::OnlineGameServices&>(
        Corvane::Runtime::CvMain::Inst()->Platform());
    EXPECT_GT(platform.Queue().Size(), 0u) << "the match's events wait for the server";

    // Back: what waited goes out without anyone asking.
    server.Start();
    // Up to 600 frames for the session to notice the server and send what waited. Nothing here
    // asks for it; the frames alone have to bring it about.
    run(60 * 10);
    EXPECT_EQ(platform.Queue().Size(), 0u);
    auto save = SaveOf(root);
    // Compares with the live save instead of a fixed number, as the coins depend on how the match
    // went.
    EXPECT_EQ(ServerView(server, a).SavedCoins(), save->gameProgress.Coins.Value());
    // Through the whole match the network work of a frame stayed far below a frame's budget.
    const auto cost = root.Online()->LongestUpdate();
    RecordProperty("longest_network_update_thread_us", static_cast<int>(cost.threadSeconds * 1e6));
    RecordProperty("longest_network_update_wall_us", static_cast<int>(cost.wallSeconds * 1e6));
    EXPECT_LT(cost.threadSeconds, 0.020) << "wall " << cost.wallSeconds << " s";
    // Nor did a frame ever wait on the network: not for the worker, a socket or an answer.
    RecordProperty("frames", frames);
    RecordProperty("frames_that_waited_on_the_network", framesThatWaited);
    EXPECT_EQ(framesThatWaited, 0) << "of " << frames << " frames";
}

// Saves, plays frames and restarts with the switch off, then compares the server's request count
// with the one from before the first start. One stray request in either run fails it.
TEST_F(OnlineGame, WithTheOnlineSwitchOffNothingLeavesTheDevice) {
    const fs::path a = Device("switch", "a");
    const long before = RequestsAnswered(server.Port());
    {
        GameRoot root(OnlineRootOptions(server.Url(), a));
        // The player turns it off on the settings screen before anything is sent.
        auto* online = root.Online();
        ASSERT_TRUE(online && online->IsOn());
        // Set before the first frame, because the start itself would otherwise sign in.
        online->Set(false);
        ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
        auto save = SaveOf(root);
        save->gameProgress.Coins.SetValue(77);
        PersistentData::Save(*save);
        // Ten times sixty frames, so that anything sent late or on a retry timer has a chance to
        // show up in the count.
        RunOnlineFrames(root, 60 * 10);
    }
    {
        // The choice holds at the next start.
        GameRoot root(OnlineRootOptions(server.Url(), a));
        EXPECT_FALSE(root.Online()->IsOn());
        ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
        RunOnlineFrames(root, 60 * 10);
        EXPECT_EQ(SaveOf(root)->gameProgress.Coins.Value(), 77);  // the local copy
    }
    EXPECT_EQ(RequestsAnswered(server.Port()), before);
}

// A server that is not there, one that accepts and never answers, one that answers nonsense.
enum class BadServer { Down, Stalled, Garbage };

// Plays the three bad servers on the loopback address. Down owns neither socket nor thread; the
// other two accept on a thread of their own, which the destructor stops and joins.
class FakeServer {
public:
    explicit FakeServer(BadServer kind) : _kind(kind) {
        if (kind == BadServer::Down) {
            // A port that was free a moment ago and that this object leaves without a listener, so
            // that connecting fails at once rather than hanging.
            _port = Bastion::Server::Testing::FreeLoopbackPort();
            return;
        }
        // The address keeps port 0, so the system picks a free one at bind, and `getsockname`
        // below reads which. Listening starts before the thread does, so an early connection waits
        // in the backlog instead of being refused.
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_listener, 16);
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~FakeServer() {
        // The flag comes first, then the shutdown wakes the thread out of its blocking accept. The
        // clients are closed only after the join, since until then the thread may still add to the
        // list.
        _stop = true;
        if (_listener >= 0) {
            ::shutdown(_listener, SHUT_RDWR);
            ::close(_listener);
        }
        if (_thread.joinable())
            _thread.join();
        for (int client : _clients)
            ::close(client);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    // Handles one connection after another until accept fails, which is how the destructor ends
    // it.
    void Serve() {
        while (!_stop) {
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client < 0)
                return;
            // Kept open until the destructor. For Stalled this is the whole behaviour: closing the
            // connection would give the game a quick error instead of an endless wait.
            _clients.push_back(client);
            if (_kind == BadServer::Garbage) {
                char buffer[4096];
                (void)::recv(client, buffer, sizeof buffer, 0);
                // A well-formed response around a broken body: `{"token":[}` is 11 bytes, as the
                // header says, so HTTP succeeds and only the JSON parser fails. The send leaves
                // out the string's closing zero, and MSG_NOSIGNAL turns a vanished client into an
                // error instead of a signal.
                const char reply[] =
                    "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: "
                    "close\r\n\r\n{\"token\":[}";
                (void)::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
            }
        }
    }

    BadServer _kind;
    int _port = 0;
    // Stays -1 for Down, which tells the destructor that there is no socket to close.
    int _listener = -1;
    // Atomic because the test's thread sets it while the serving thread reads it.
    std::atomic<bool> _stop{false};
    std::vector<int> _clients;
    std::thread _thread;
};

struct StartCase {
    const char* name;
    BadServer kind;
    bool metBefore;  // the device signed in on an earlier run
};

class StartWithoutTheServer : public OnlineGame, public ::testing::WithParamInterface<StartCase> {};

// Whatever the server does, the title must come within the sum of the start's time-outs. A device
// that met the live server earlier must also still have its 10 coins.
TEST_P(StartWithoutTheServer, ReachesTheTitleInTimeOnTheLocalCopy) {
    const StartCase c = GetParam();
    const fs::path a = Device(std::string("bad-") + c.name, "a");
    if (c.metBefore) {
        GameRoot root(OnlineRootOptions(server.Url(), a));
        ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
        auto save = SaveOf(root);
        save->gameProgress.Coins.SetValue(10);
        PersistentData::Save(*save);
        RunOnlineFrames(root, 30);
    }
    // Declared before the root so that it is destroyed after it, and the game does not lose its
    // stalled peer while still running.
    FakeServer bad(c.kind);
    GameRootOptions options = OnlineRootOptions(bad.Url(), a);
    GameRoot root(options);
    // Plain frames: the virtual clock runs on while the calls hang, as the player's would.
    const Corvane::Runtime::Platform::StartupTimeouts timeouts;
    // The longest start allowed: every step runs into its time-out, the sign-in twice, with 3
    // seconds for the rest. Were all four time-outs 2 seconds, this would be 3 + 4 + 2 + 2 + 2 =
    // 13.
    const double allowed = 3.0 + 2 * timeouts.anonymousSignIn + timeouts.dataCollection +
                           timeouts.remoteFetch + timeouts.cloudLoad;
    bool title = false;
    // Turns the allowance into frames of the virtual clock, so the limit does not depend on how
    // fast the machine runs the test.
    for (int i = 0; i < static_cast<int>(allowed / GameRoot::kVirtualFrameSeconds) && !title; ++i) {
        root.Frame();
        title = root.Machine() &&
                root.Machine()->CurrentStateId() == static_cast<int>(MainMachineState::TITLE);
    }
    ASSERT_TRUE(title) << "not at the title after " << allowed << " s";
    // A new device made no save earlier, so there are no coins to compare.
    if (!c.metBefore)
        return;
    EXPECT_EQ(SaveOf(root)->gameProgress.Coins.Value(), 10);
}

INSTANTIATE_TEST_SUITE_P(Servers, StartWithoutTheServer,
                         ::testing::Values(StartCase{"down_new", BadServer::Down, false},
                                           StartCase{"down_known", BadServer::Down, true},
                                           StartCase{"stalled_known", BadServer::Stalled, true},
                                           StartCase{"garbage_known", BadServer::Garbage, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offline at the start, then the server answers: the save made meanwhile reaches it unasked.
TEST_F(OnlineGame, ADeviceThatStartedOfflineSyncsWhenTheServerReturns) {
    const fs::path a = Device("returns", "a");
    {
        // This first run gives the device an identity. The second then starts as a known player
        // whose server is away.
        GameRoot root(OnlineRootOptions(server.Url(), a));
        ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    }
    server.Kill();
    GameRoot root(OnlineRootOptions(server.Url(), a));
    ASSERT_TRUE(RunOnlineUntil(root, MainMachineState::TITLE, kStartFrames));
    EXPECT_FALSE(root.Online()->IsSignedIn());
    auto save = SaveOf(root);
    save->gameProgress.Coins.SetValue(555);
    PersistentData::Save(*save);
    // The save is made and tried while the server is still down, so the first attempt to upload it
    // cannot succeed.
    RunOnlineFrames(root, 60);
    server.Start();
    // 720 frames leave room for the sign-in to be tried again and the upload to follow. No new
    // save is made, so the 555 must be the one that waited.
    RunOnlineFrames(root, 60 * 12);
    EXPECT_TRUE(root.Online()->IsSignedIn());
    EXPECT_EQ(ServerView(server, a).SavedCoins(), 555);
}

TEST_F(OnlineGame, TheHeadlessDemoPlaysOnline) {
    const fs::path a = Device("demo", "a");
    // Only a folder for the pictures and the log; no game uses it as its data folder.
    const fs::path shots = Device("demo", "shots");
    // The real executable, as the README runs it (shortened to its first stage's start).
    ASSERT_EQ(
        RunProgram({BOUNCE_BASTION_PATH, "--headless", "--demo", "--frames", "600", "--server",
                    server.Url(), "--data-dir", a.string(), "--screenshot-dir", shots.string()},
                   shots / "demo.log"),
        0)
        << ReadFile(shots / "demo.log");
    EXPECT_TRUE(fs::exists(shots / "02-stage-card.png"));
    // Its player, save and events are on the server.
    EXPECT_GE(ServerView(server, a).Save().at("version").get<int>(), 1);
    EXPECT_FALSE(server.DrainedEventNames().empty());
}

// Another player of this week with `score` on the MoneyEarned board, from a device of its own.
void SeedPlayer(const LiveServer& server, const std::string& name, int score) {
    // A different name gives a different device id and so a different player, although the secret
    // is the same for all. The score goes in under this week's key, the one the test reads the
    // board with.
    Bastion::Server::Testing::HttpClient client(server.Port());
    const auto session = client
                             .Post("/v1/auth/signin", {{"deviceId", "seed-device-" + name},
                                                       {"deviceSecret", std::string(40, 'k')}})
                             .Json();
    namespace Lb = Model::Leaderboard;
    ASSERT_EQ(client
                  .Post("/v1/leaderboards/MoneyEarned/scores",
                        {{"name", name}, {"score", score}, {"week", Lb::WeekKey(Lb::LocalToday())}},
                        session.at("token").get<std::string>())
                  .status,
              200);
}

// The scores around the player fix the expected rank: 50,000 is above, 1 is below, and anything
// between them must come second.
TEST_F(OnlineGame, ScoresSubmittedAfterAStageAppearOnTheBoardWithTheirRank) {
    const fs::path a = Device("boards", "a");
    // One player ahead of anything a stage pays, one behind.
    constexpr int kAhead = 50'000;
    SeedPlayer(server, "Zoe_fan", kAhead);
    SeedPlayer(server, "Kaito", 1);
    GameRoot root(MatchOptions(server.Url(), a));
    ScopedMatchSeed seeded(kMatchSeed);
    const MatchStart start = SecondStage();
    auto* host = root.Scene().FindObjectOfType<Controllers::LeaderboardHost>();
    ASSERT_TRUE(host);
    // The player has named themselves by the time the boards start.
    bool named = false;
    const auto summary = PlayMatch(root, start, 60 * 300, [&](int) {
        // The handler does not exist from the start, so the callback looks for it each frame and
        // sets the name once. It has to be there before the stage's scores are submitted under it.
        if (!named && host->Handler()) {
            host->Handler()->SetUserName("abc");
            named = true;
        }
        WaitForAnswers(root);
    });
    ASSERT_TRUE(named);
    ASSERT_FALSE(summary.result.empty());
    // The scores go out around the end of the match; these frames let the answers arrive before
    // the board is read.
    RunOnlineFrames(root, 60 * 3);

    namespace Lb = Model::Leaderboard;
    const int money = host->Handler()->Total(Lb::LeaderboardType::MoneyEarned);
    // Guards the rank check: a total of 1 or less, or of 50,000 or more, would change the order
    // for reasons unrelated to the board.
    ASSERT_GT(money, 1);
    ASSERT_LT(money, kAhead);
    ServerView view(server, a);
    const auto board =
        view.client
            .Get("/v1/leaderboards/MoneyEarned?week=" + Lb::WeekKey(Lb::LocalToday()), view.token)
            .Json();
    // The board answers with the asking player's own row under `me`. If no score had arrived there
    // would be no object here, and the dump shows what came instead.
    ASSERT_TRUE(board.at("me").is_object()) << board.dump();
    EXPECT_EQ(board.at("me").at("score"), money);
    EXPECT_EQ(board.at("me").at("rank"), 2);
    EXPECT_EQ(board.at("me").at("name"), "abc");
    std::vector<std::string> names;
    for (const auto& entry : board.at("entries"))
        names.push_back(entry.at("name"));
    // The whole list in order, highest score first, which also rules out a second row for the same
    // player.
    EXPECT_EQ(names, (std::vector<std::string>{"Zoe_fan", "abc", "Kaito"}));
}

}  // namespace
}  // namespace Ombrel::App::Testing
