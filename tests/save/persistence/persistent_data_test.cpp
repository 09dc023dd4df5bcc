// persistent_data_test.cpp -- Save and Load across the local file and the cloud copy, with the
// embedded SQLite cloud and with clouds that fail.
#include <gtest/gtest.h>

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

constexpr std::int64_t kT = 638000000000000000;

class Persist : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Exception);
        _cloud = std::make_shared<MemoryCloud>(_queue);
        Use(_cloud);
    }
    void TearDown() override {
        Persistence::Configure({});
        engine::Log::SetStderrLevel(engine::LogLevel::Plain);
    }
    void Use(std::shared_ptr<ICloudSaveService> cloud) {
        Persistence::Configure({_folder.Path(), std::move(cloud)});
    }

    // A local file whose record says `stage`, saved at `ticks`.
    void WriteLocal(std::int32_t stage, std::int64_t ticks) {
        PersistentData save;
        save.gameProgress.currentStage = stage;
        save.lastSavedTime = {ticks, DateTimeKind::Utc};
        ASSERT_FALSE(Persistence::SaveLocally(save));
    }
    void WriteCloud(std::int32_t stage, std::int64_t ticks) {
        PersistentData save;
        save.gameProgress.currentStage = stage;
        save.lastSavedTime = {ticks, DateTimeKind::Utc};
        _cloud->items["gamesave"] = ToSaveJson(save);
    }
    std::unique_ptr<PersistentData> LoadAndPump(bool localMode = false) {
        auto task = PersistentData::Load(localMode);
        for (int frame = 0; frame < 3 && !task->IsDone(); ++frame)
            _queue.Pump();
        EXPECT_TRUE(task->IsDone());
        return task->TakeResult();
    }
    std::int32_t StageOnDisk() {
        DecodedSave d = DecodeSave(ReadBytes(Persistence::GetDataPath()));
        EXPECT_TRUE(d.data) << d.error;
        return d.data ? d.data->gameProgress.currentStage : -99;
    }

    TempFolder _folder;
    CompletionQueue _queue;
    std::shared_ptr<MemoryCloud> _cloud;
    engine::LogCapture _log;
};

TEST_F(Persist, LocalModeNeverContactsTheCloud) {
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
    EXPECT_EQ(_log.Count(engine::LogLevel::Plain), 3);
    EXPECT_TRUE(_log.Has("Local Mode Only set to true, not saving to cloud."));
    EXPECT_EQ(_cloud->loads + _cloud->saves, 0);
    EXPECT_EQ(save->lastSavedTime.kind, DateTimeKind::Utc);
    EXPECT_GT(save->lastSavedTime.ticks, kT);
}

TEST_F(Persist, EarlierOrEqualCloudCopyIsIgnored) {
    for (std::int64_t cloudTicks : {kT - 1, kT}) {
        WriteLocal(4, kT);
        WriteCloud(9, cloudTicks);
        auto save = LoadAndPump();
        EXPECT_EQ(save->gameProgress.currentStage, 4);
        EXPECT_EQ(StageOnDisk(), 4);
    }
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Persist, LaterCloudCopyReplacesTheFile) {
    WriteLocal(4, kT);
    WriteCloud(9, kT + 1);
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 9);
    EXPECT_FALSE(save->IsLocalModeOnly());
    EXPECT_EQ(StageOnDisk(), 9);
}

TEST_F(Persist, EmptyOrNullCloudItemCountsAsNone) {
    for (std::optional<std::string> item :
         {std::optional<std::string>(""), std::optional<std::string>()}) {
        WriteLocal(4, kT);
        _cloud->items["gamesave"] = item;
        EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    }
    _cloud->items.clear();
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    _cloud->items["gamesave"] = "null";
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    EXPECT_EQ(_log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Persist, RestoredCloudCopyHasNoActiveBoostersAndIsStillMigrated) {
    PersistentData local;
    local.lastSavedTime = {kT, DateTimeKind::Utc};
    local.gameProgress.AddBoosterNamed("GOLD", {kT, DateTimeKind::Local});
    ASSERT_FALSE(Persistence::SaveLocally(local));
    _cloud->items["gamesave"] =
        R"({"lastSavedTime":"2030-01-01T00:00:00Z","gameProgress":{"coins":1234,"Coins":null,"Orbs":null,)"
        R"("boosterModifiers":null,"selectedCharacterId":null,"characterProgress":null,)"
        R"("weaponProgress":{"Laser":{"Unlocked":true,"level":0}}}})";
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

TEST_F(Persist, NewInstallationRestoresAnyCloudCopy) {
    // No local file: the record Load makes loses to the cloud copy however old it is.
    WriteCloud(12, kT - 1000);
    auto save = LoadAndPump();
    EXPECT_TRUE(_log.Has("No savegame found, creating new one."));
    EXPECT_EQ(save->gameProgress.currentStage, 12);
    EXPECT_EQ(StageOnDisk(), 12);
}

TEST_F(Persist, UnreadableFileIsSetAsideAndTheCloudCopyWins) {
    const std::vector<std::uint8_t> garbage = {0x00, 0x01, 0x02, 'n', 'o', 'p', 'e'};
    WriteBytes(Persistence::GetDataPath(), garbage);
    WriteCloud(7, kT - 1000);
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, 7);
    EXPECT_TRUE(_log.HasPart("Erro ao abrir arquivo de dados persistente: "));
    EXPECT_TRUE(_log.Has("No savegame found, creating new one."));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(_folder.Path())) {
        if (e.path().filename().string().rfind("gamesave.save.corrupt-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadBytes(e.path()), garbage);
        }
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(StageOnDisk(), 7);
}

TEST_F(Persist, UnreadableFileWithoutCloudIsReplacedByANewRecord) {
    WriteBytes(Persistence::GetDataPath(), {0x00});
    auto save = LoadAndPump();
    EXPECT_EQ(save->gameProgress.currentStage, -1);
    EXPECT_EQ(StageOnDisk(), -1);
    EXPECT_TRUE(_log.Has(
        "Erro ao abrir arquivo de dados persistente: file ends inside a record (at byte 1)"));
}

TEST_F(Persist, SaveWritesTheFileAtOnceAndTheCloudCopyLater) {
    auto save = LoadAndPump();
    save->gameProgress.currentStage = 3;
    PersistentData::Save(*save);
    EXPECT_EQ(StageOnDisk(), 3);  // before any pump
    ASSERT_TRUE(_cloud->items["gamesave"]);
    JsonReadResult cloudCopy = FromSaveJson(*_cloud->items["gamesave"]);
    ASSERT_TRUE(cloudCopy.data);
    EXPECT_EQ(cloudCopy.data->gameProgress.currentStage, 3);
    EXPECT_EQ(cloudCopy.data->lastSavedTime, save->lastSavedTime);
}

TEST_F(Persist, FailingCloudIsLoggedAndLocalDataIsUsed) {
    for (CloudErrorKind kind :
         {CloudErrorKind::Unreachable, CloudErrorKind::Locked, CloudErrorKind::Corrupt}) {
        Use(std::make_shared<FailingCloud>(_queue, CloudError{kind, "service says no"}));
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

TEST_F(Persist, BrokenCloudDocumentIsACloudLoadFailure) {
    WriteLocal(4, kT);
    _cloud->items["gamesave"] = "{\"gameProgress\":{\"coins\":\"lots\"}}";
    EXPECT_EQ(LoadAndPump()->gameProgress.currentStage, 4);
    EXPECT_TRUE(_log.Has("Cloud Load falhou: $.gameProgress.coins: expected an integer"));
}

TEST_F(Persist, SqliteCloudOfAnotherInstallationIsRestored) {
    TempFolder shared;
    std::optional<std::string> player = "player-7";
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
    PersistentData::Save(*save);
    EXPECT_TRUE(_log.Has("Cloud Save falhou: no cloud save service is configured"));
}

}  // namespace
