// persistent_data_test.cpp -- Save and Load across the local file and the cloud copy. The cloud
// cases run against the in-memory cloud and the embedded SQLite one; failing clouds are injected.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/log.h"
#include "save/cloud/cloud_json.h"
#include "save/cloud/sqlite_cloud_save_service.h"
#include "save/nrbf/save_codec.h"
#include "save/persistence/persistence.h"
#include "tests/save/support/fake_clouds.h"
#include "tests/save/support/file_bytes.h"
#include "tests/save/support/temp_folder.h"

namespace {

using namespace Ombrel::Model::SaveFile;
using namespace SaveTest;

// Drives PersistentData::Save and Load end to end, with a temporary folder as the disk and a cloud
// whose answers arrive only when the completion queue is pumped. The fixture wraps the chosen
// store in a counting service and hands it to Persistence::Configure. Its helpers then plant a
// local file or a cloud item directly, so a test decides which copy is later before it loads.
// PersistWithStore cases run once per store; the rest bring their own cloud or need none. The
// constant is the base save time: one tick either side makes a copy earlier or later.
constexpr std::int64_t kT = 638000000000000000;

enum class Store { Memory, Sqlite };

class Persist : public ::testing::Test {
protected:
    // The tests read messages through _log, so stderr is held to exceptions while they run;
    // TearDown puts the level back.
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        UseStore(Store::Memory);
    }
    // Builds a new service with a fresh call counter and reconfigures Persistence, so it may be
    // called again after SetUp, as PersistWithStore does. In the Sqlite case _memory still holds
    // the cloud from SetUp, so helpers must switch on _store and not on which pointer is set.
    void UseStore(Store store) {
        _store = store;
        std::shared_ptr<ICloudSaveService> inner;
        if (store == Store::Memory) {
            _memory = std::make_shared<MemoryCloud>(_queue);
            inner = _memory;
        } else {
            // The player id must match the one written into the SQL of SetCloudItem, or a planted
            // row would belong to somebody other than the signed-in player.
            _sqlite = std::make_shared<SqliteCloudSaveService>(
                SqliteCloudSettings{_cloudFolder / "cloud.db", 20},
                [] { return std::optional<std::string>("player-1"); }, _queue);
            inner = _sqlite;
        }
        _cloud = std::make_shared<CountingCloud>(inner);
        Use(_cloud);
    }
    void TearDown() override {
        // Persistence would otherwise go on holding the cloud service, which refers to this
        // fixture's queue, after the fixture is gone.
        Persistence::Configure({});
        engine::Log::SetStderrLevel(engine::LogLevel::Plain);
    }
    void Use(std::shared_ptr<ICloudSaveService> cloud) {
        Persistence::Configure({_folder.Path(), std::move(cloud)});
    }

    // A local file whose record says `stage`, saved at `ticks`.
    void WriteLocal(std::int32_t stage, std::int64_t ticks) {
        // Uses SaveLocally because PersistentData::Save would move lastSavedTime to the present
        // and also turn to the cloud, and the tests need the exact ticks.
        PersistentData save;
        save.gameProgress.currentStage = stage;
        save.lastSavedTime = {ticks, DateTimeKind::Utc};
        ASSERT_FALSE(Persistence::SaveLocally(save));
    }
    void WriteCloud(std::int32_t stage, std::int64_t ticks) {
        PersistentData save;
        save.gameProgress.currentStage = stage;
        save.lastSavedTime = {ticks, DateTimeKind::Utc};
        SetCloudItem(ToSaveJson(save));
    }
    // Puts the item "gamesave" in the cloud behind the service's back (null: a stored null).
    void SetCloudItem(const std::optional<std::string>& item) {
        // A null item keeps its key in the map, so the service reports the key without a value.
        // After ClearCloud the key itself is absent, which is a different case.
        if (_store == Store::Memory) {
            _memory->items["gamesave"] = item;
            return;
        }
        // Both uses of ?1 are one parameter, so a single bind serves the insert and the update.
        // The conflict clause lets a test plant the item several times, as the loop over two cloud
        // times does.
        SqlOnCloud(
            "INSERT INTO cloud_items (player_id, item_key, value) VALUES ('player-1', "
            "'gamesave', ?1) ON CONFLICT (player_id, item_key) DO UPDATE SET value = ?1",
            item);
    }
    void ClearCloud() {
        if (_store == Store::Memory)
            _memory->items.clear();
        else
            SqlOnCloud("DELETE FROM cloud_items", std::nullopt);
    }
    std::optional<std::string> CloudItem() {
        if (_store == Store::Memory)
            return _memory->items["gamesave"];
        std::optional<std::string> item;
        // The answer arrives during the Pump below, while item is still in scope, so the lambda
        // may capture it by reference.
        _sqlite->LoadItems({"gamesave"}, [&](CloudLoadResult r) {
            if (r.items.contains("gamesave"))
                item = r.items["gamesave"];
        });
        _queue.Pump();
        return item;
    }
    void SqlOnCloud(const char* sql, const std::optional<std::string>& value) {
        // The service makes its table on first use.
        _sqlite->LoadItems({}, [](CloudLoadResult) {});
        _queue.Pump();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((_cloudFolder / "cloud.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // SQLite treats an unbound parameter as NULL, which is how a null item gets stored. The
        // DELETE statement has no parameter at all and passes null for that reason.
        if (value)
            sqlite3_bind_text(stmt, 1, value->data(), static_cast<int>(value->size()),
                              SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    // Pumps at most three times, so a load that never completes fails the expectation instead of
    // hanging the run. In local mode the task is done at once and the loop body is skipped.
    std::unique_ptr<PersistentData> LoadAndPump(bool localMode = false) {
        auto task = PersistentData::Load(localMode);
        for (int frame = 0; frame < 3 && !task->IsDone(); ++frame)
            _queue.Pump();
        EXPECT_TRUE(task->IsDone());
        return task->TakeResult();
    }
    // Decodes the file directly instead of going through Load, so it shows what was really
    // written. No test expects stage -99, so a failed decode cannot pass for a match.
    std::int32_t StageOnDisk() {
        DecodedSave d = DecodeSave(ReadBytes(Persistence::GetDataPath()));
        EXPECT_TRUE(d.data) << d.error;
        return d.data ? d.data->gameProgress.currentStage : -99;
    }

    TempFolder _folder;
    TempFolder _cloudFolder;
    // Members are destroyed in reverse order, so the clouds declared below go before the queue
    // they refer to and before the folder that holds cloud.db.
    CompletionQueue _queue;
    Store _store = Store::Memory;
    std::shared_ptr<MemoryCloud> _memory;
    std::shared_ptr<SqliteCloudSaveService> _sqlite;
    std::shared_ptr<CountingCloud> _cloud;
    engine::LogCapture _log;
};

// The cases that need a cloud holding something, once per store.
class PersistWithStore : public Persist, public ::testing::WithParamInterface<Store> {
protected:
    void SetUp() override {
        Persist::SetUp();
        UseStore(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(Stores, PersistWithStore, ::testing::Values(Store::Memory, Store::Sqlite),
                         [](const ::testing::TestParamInfo<Store>& info) {
                             // The returned text becomes part of the test name, where gtest
                             // accepts only letters, digits and underscores.
                             return info.param == Store::Memory ? "Memory" : "Sqlite";
                         });

TEST_P(PersistWithStore, LocalModeNeverContactsTheCloud) {
    WriteLocal(4, kT);
    WriteCloud(9, kT + 1);
    auto task = PersistentData::Load(true);
    ASSERT_TRUE(task->IsDone());  // nothing to wait for
    auto save = task->TakeResult();
    EXPECT_EQ(save->gameProgress.currentStage, 4);
    EXPECT_TRUE(save->IsLocalModeOnly());
    EXPECT_TRUE(_log.Has("Local Mode Only set to true, returning local data only."));
    PersistentData::Save(*save);
    PersistentData::Save(*save);
    _queue.Pump();
    // One message from the load and one from each of the two saves make three.
    EXPECT_EQ(_log.Count(engine::LogLevel::Plain), 3);
    EXPECT_TRUE(_log.Has("Local Mode Only set to true, not saving to cloud."));
    // WriteCloud plants its copy behind the counting wrapper, so the counter shows only what Load
    // and Save did.
    EXPECT_EQ(_cloud->calls, 0);
    EXPECT_EQ(save->lastSavedTime.kind, DateTimeKind::Utc);
    EXPECT_GT(save->lastSavedTime.ticks, kT);
}

TEST_P(PersistWithStore, EarlierOrEqualCloudCopyIsIgnored) {
    // The cloud copy must be strictly later to win. Against a local kT, neither kT - 1 nor kT is,
    // so stage 4 stays both times; kT + 1 in the next test is the smallest time that wins.
    for (std::int64_t cloudTicks : {kT - 1, kT}) {
        WriteLocal(4, kT);
        WriteCloud(9, cloudTicks);
        auto save = LoadAndPump();
        EXPECT_EQ(save->gameProgress.currentStage, 4);
        EXPECT_EQ(StageOnDisk(), 4);
    }
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
}

TEST_P(PersistWithStore, LaterCloudCopyReplacesTheFile) {
    WriteLocal(4, kT);
    WriteCloud(9, kT + 1);
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 9);
    EXPECT_FALSE(save->IsLocalModeOnly());
    // Load also writes the winning cloud copy to disk, so a later load without the cloud starts
    // from stage 9.
    EXPECT_EQ(StageOnDisk(), 9);
}

TEST_P(PersistWithStore, EmptyOrNullCloudItemCountsAsNone) {
    // Four forms of "nothing there" are tried: an empty string, a stored null, a missing item and
    // the JSON text null. Each must leave the local stage 4 in place without logging an error.
    for (std::optional<std::string> item :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        WriteLocal(4, kT);
        SetCloudItem(item);
        EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    }
    ClearCloud();
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    SetCloudItem("null");
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
}

TEST_P(PersistWithStore, RestoredCloudCopyHasNoActiveBoostersAndIsStillMigrated) {
    PersistentData local;
    local.lastSavedTime = {kT, DateTimeKind::Utc};
    local.gameProgress.AddBoosterNamed("GOLD", {kT, DateTimeKind::Local});
    ASSERT_FALSE(Persistence::SaveLocally(local));
    // The 2030 date is later than kT, so this document replaces the local record and its GOLD
    // booster. The amount in coins must end up in Coins, which is null here; null Orbs becomes 0,
    // a null character becomes Dash, and the Laser's level 0 is raised to 1.
    SetCloudItem(
        R"({"lastSavedTime":"2030-01-01T00:00:00Z","gameProgress":{"coins":1234,"Coins":null,"Orbs":null,)"
        R"("boosterModifiers":null,"selectedCharacterId":null,"characterProgress":null,)"
        R"("weaponProgress":{"Laser":{"Unlocked":true,"level":0}}}})");
    auto save = LoadAndPump();
    const GameProgress& p = save->gameProgress;
    EXPECT_TRUE(p.ActiveBoosterIds().empty());
    EXPECT_EQ(p.Coins.Value(), 1234);
    EXPECT_EQ(p.Orbs.Value(), 0);
    EXPECT_EQ(p.boosterModifiers, BoosterModifiers{});
    EXPECT_EQ(p.selectedCharacterId, "Dash");
    EXPECT_TRUE(p.characterProgress.empty());
    EXPECT_EQ(p.weaponProgress.Find("Laser")->level, 1);
}

TEST_P(PersistWithStore, CopyRestoredDuringABoosterLeavesNoLastingBonus) {
    // Saved to the cloud while a gold booster ran; then the game is reinstalled.
    PersistentData during;
    during.lastSavedTime = {kT, DateTimeKind::Utc};
    during.gameProgress.currentStage = 8;
    during.gameProgress.AddBoosterNamed("BOOSTER_GOLD", {kT, DateTimeKind::Local});
    // The bonus is stored apart from the list of active boosters. As that list comes back empty,
    // no booster would be left to end the bonus, so a restored multiplier of 2 must return to its
    // default.
    during.gameProgress.boosterModifiers.GoldMultiplier = 2.0f;
    SetCloudItem(ToSaveJson(during));
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 8);
    EXPECT_TRUE(save->gameProgress.ActiveBoosterIds().empty());
    EXPECT_EQ(save->gameProgress.boosterModifiers, BoosterModifiers{});
    DecodedSave onDisk = DecodeSave(ReadBytes(Persistence::GetDataPath()));
    ASSERT_TRUE(onDisk.data) << onDisk.error;
    // The reset has to reach the file as well, or the next local load would bring the multiplier
    // back.
    EXPECT_EQ(onDisk.data->gameProgress.boosterModifiers, BoosterModifiers{});
}

TEST_P(PersistWithStore, CloudCopyWithOnlyTheOldCoinsKeepsThem) {
    WriteLocal(4, kT);
    // Here the Coins key is absent, where the earlier migration case has it as null. Both must
    // take 1234 from coins.
    SetCloudItem(R"({"lastSavedTime":"2030-01-01T00:00:00Z","gameProgress":{"coins":1234,)"
                 R"("currentStage":6,"weaponProgress":{}}})");
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 6);
    EXPECT_EQ(save->gameProgress.Coins.Value(), 1234);
}

TEST_P(PersistWithStore, NewInstallationRestoresAnyCloudCopy) {
    // No local file: the record Load makes loses to the cloud copy however old it is.
    WriteCloud(12, kT - 1000);
    auto save = LoadAndPump();
    EXPECT_TRUE(_log.Has("No savegame found, creating new one."));
    EXPECT_EQ(save->gameProgress.currentStage, 12);
    EXPECT_EQ(StageOnDisk(), 12);
}

TEST_P(PersistWithStore, UnreadableFileIsSetAsideAndTheCloudCopyWins) {
    const std::vector<std::uint8_t> garbage = {0x00, 0x01, 0x02, 'n', 'o', 'p', 'e'};
    WriteBytes(Persistence::GetDataPath(), garbage);
    WriteCloud(7, kT - 1000);
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 7);
    EXPECT_TRUE(_log.HasPart("Erro ao abrir arquivo de dados persistente: "));
    EXPECT_TRUE(_log.Has("No savegame found, creating new one."));
    int aside = 0;
    // A search by rfind from position 0 can match only at the start, so this tests for the prefix
    // whatever suffix follows. Comparing the bytes shows that the unreadable content was kept
    // unchanged.
    for (const auto& e : std::filesystem::directory_iterator(_folder.Path())) {
        if (e.path().filename().string().rfind("gamesave.save.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadBytes(e.path()), garbage);
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(StageOnDisk(), 7);
}

TEST_P(PersistWithStore, UnreadableFileWithoutCloudIsReplacedByANewRecord) {
    // A single byte opens a record that then ends, hence "at byte 1" in the expected message. With
    // nothing in the cloud the new record stays, and its stage is -1.
    WriteBytes(Persistence::GetDataPath(), {0x00});
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, -1);
    EXPECT_EQ(StageOnDisk(), -1);
    EXPECT_TRUE(_log.Has(
        "Erro ao abrir arquivo de dados persistente: file ends inside a record (at byte 1)"));
}

TEST_P(PersistWithStore, SaveWritesTheFileAtOnceAndTheCloudCopyLater) {
    auto save = LoadAndPump();
    save->gameProgress.currentStage = 3;
    PersistentData::Save(*save);
    EXPECT_EQ(StageOnDisk(), 3);  // before any pump
    std::optional<std::string> item = CloudItem();
    ASSERT_TRUE(item);
    JsonReadResult cloudCopy = FromSaveJson(*item);
    ASSERT_TRUE(cloudCopy.data);
    EXPECT_EQ(cloudCopy.data->gameProgress.currentStage, 3);
    // Both copies carry the same time, so by the equal-time rule the next Load keeps the local
    // file and does not replace it with its own upload.
    EXPECT_EQ(cloudCopy.data->lastSavedTime, save->lastSavedTime);
}

// A cloud that does not answer in time is given up like a failing one; its late answer, even a
// newer copy, changes neither the loaded save nor the file.
TEST_P(PersistWithStore, AGivenUpCloudLoadUsesTheLocalCopyAndIgnoresTheLateAnswer) {
    WriteLocal(4, kT);
    WriteCloud(9, kT + 1);
    auto task = PersistentData::Load(false);
    ASSERT_FALSE(task->IsDone());
    task->GiveUpCloud("cloud save load did not complete within 8 s");
    ASSERT_TRUE(task->IsDone());
    EXPECT_TRUE(_log.Has("Cloud Load falhou: cloud save load did not complete within 8 s"));
    auto save = task->TakeResult();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->gameProgress.currentStage, 4);
    // The late answer is delivered here. The result was already taken, so a second TakeResult
    // yields nothing, and the file must still say 4 although the cloud copy was newer.
    _queue.Pump();
    EXPECT_FALSE(task->TakeResult());
    EXPECT_EQ(StageOnDisk(), 4);
    // Giving up on a finished task has no effect, so the second reason must not appear in the log.
    task->GiveUpCloud("again");
    EXPECT_FALSE(_log.HasPart("again"));
}

TEST_F(Persist, LocalModeKeepsTheProgressOfAFileAnotherRuntimeWrote) {
    // Minor version 1, a Boolean byte of 2 and bytes after the end record: the runtime reads it.
    PersistentData written;
    written.lastSavedTime = {kT, DateTimeKind::Utc};
    written.gameProgress.currentStage = 42;
    written.gameProgress.disableAds = true;
    std::vector<std::uint8_t> bytes = EncodeSave(written);
    bytes[13] = 1;
    written.gameProgress.disableAds = false;
    const std::vector<std::uint8_t> off = EncodeSave(written);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != off[i])
            bytes[i] = 2;  // the one byte disableAds changes
    }
    bytes.insert(bytes.end(), {0, 0, 0});
    WriteBytes(Persistence::GetDataPath(), bytes);
    auto save = LoadAndPump(true);
    EXPECT_EQ(save->gameProgress.currentStage, 42);
    EXPECT_TRUE(save->gameProgress.disableAds);
    EXPECT_TRUE(_log.HasPart("3 bytes after the end record ignored"));
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
    // With gamesave.save as the sole name in the folder, the file was accepted as it stood and not
    // set aside as corrupt.
    for (const auto& e : std::filesystem::directory_iterator(_folder.Path()))
        EXPECT_EQ(e.path().filename(), "gamesave.save");
    EXPECT_EQ(StageOnDisk(), 42);
}

TEST_F(Persist, FailingCloudIsLoggedAndLocalDataIsUsed) {
    for (CloudErrorKind kind :
         {CloudErrorKind::Unreachable, CloudErrorKind::Locked, CloudErrorKind::Corrupt}) {
        Use(std::make_shared<FailingCloud>(_queue, CloudError{kind, "service says no"}));
        // Without this, a message left by the previous error kind would satisfy the load check and
        // break the check that the save failure is not logged yet.
        _log.Clear();
        WriteLocal(4, kT);
        auto save = LoadAndPump();
        EXPECT_EQ(save->gameProgress.currentStage, 4);
        EXPECT_TRUE(_log.Has("Cloud Load falhou: service says no"));
        PersistentData::Save(*save);
        EXPECT_FALSE(_log.Has("Cloud Save falhou: service says no"));  // the answer comes later
        _queue.Pump();
        EXPECT_TRUE(_log.Has("Cloud Save falhou: service says no"));
        EXPECT_EQ(StageOnDisk(), 4);
    }
}

TEST_P(PersistWithStore, BrokenCloudDocumentIsACloudLoadFailure) {
    WriteLocal(4, kT);
    // This is valid JSON with a wrong type: coins holds text. The reader names the path of the
    // value, and Load falls back to the local stage as it does when the service fails.
    SetCloudItem("{\"gameProgress\":{\"coins\":\"lots\"}}");
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    EXPECT_TRUE(_log.Has("Cloud Load falhou: $.gameProgress.coins: expected an integer"));
}

TEST_F(Persist, SqliteCloudOfAnotherInstallationIsRestored) {
    TempFolder shared;
    std::optional<std::string> player = "player-7";
    // The lambda captures player by reference, so resetting the variable later signs the player
    // out of the same service.
    auto sqlite = std::make_shared<SqliteCloudSaveService>(
        SqliteCloudSettings{shared / "cloud.db", 20}, [&] { return player; }, _queue);
    Use(sqlite);
    auto save = LoadAndPump();
    save->gameProgress.currentStage = 21;
    PersistentData::Save(*save);
    _queue.Pump();
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);

    // A second device: its own empty data folder, the same cloud.
    TempFolder otherDevice;
    Persistence::Configure({otherDevice.Path(), sqlite});
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 21);

    // Signed out: the cloud fails, the local copy is used, both failures are logged.
    player.reset();
    // The data folder is still that of the second device, where the restore above wrote stage 21.
    auto local = LoadAndPump();
    EXPECT_EQ(local->gameProgress.currentStage, 21);
    EXPECT_TRUE(_log.Has("Cloud Load falhou: no player is signed in"));
    PersistentData::Save(*local);
    _queue.Pump();
    EXPECT_TRUE(_log.Has("Cloud Save falhou: no player is signed in"));
}

TEST_F(Persist, NoCloudServiceIsACloudFailure) {
    Use(nullptr);
    WriteLocal(4, kT);
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 4);
    EXPECT_TRUE(_log.Has("Cloud Load falhou: no cloud save service is configured"));
    // No pump is needed before the next check: without a service there is no queued answer to wait
    // for, and the failure is logged during Save.
    PersistentData::Save(*save);
    EXPECT_TRUE(_log.Has("Cloud Save falhou: no cloud save service is configured"));
}

}  // namespace
