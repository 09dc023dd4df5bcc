// sqlite_cloud_save_service_test.cpp -- the embedded cloud: sharing, players, failures, and
// answers that arrive only with the next pump.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "save/cloud/sqlite_cloud_save_service.h"
#include "tests/save/support/temp_folder.h"

namespace {

using namespace Ombrel::Model::SaveFile;

// Runs the SQLite save service against real database files in a temporary folder and checks what
// its callbacks deliver. Each object acts as one device with its own completion queue, so several
// can open the same file side by side. A request goes in through Load or Save, and its answer must
// wait until Pump hands it over. The queue is declared before the service, so it is built first
// and destroyed last. The player id is read through a lambda and is built after the service.
struct Installation {
    Installation(const std::filesystem::path& db, std::optional<std::string> player)
        : service(
              {db, 20}, [this] { return playerId; }, queue),
          playerId(std::move(player)) {}
    CompletionQueue queue;
    SqliteCloudSaveService service;
    std::optional<std::string> playerId;

    // The callback writes to a local variable, so it has to run before this returns. If no answer
    // comes, the failure is recorded and an empty result lets the test go on.
    CloudLoadResult Load(const std::vector<std::string>& keys) {
        std::optional<CloudLoadResult> got;
        service.LoadItems(keys, [&](CloudLoadResult r) { got = std::move(r); });
        EXPECT_FALSE(got) << "answered inside the call";
        queue.Pump();
        EXPECT_TRUE(got);
        return got.value_or(CloudLoadResult{});
    }
    CloudSaveResult Save(const std::map<std::string, std::string>& items) {
        std::optional<CloudSaveResult> got;
        service.SaveItems(items, [&](CloudSaveResult r) { got = std::move(r); });
        EXPECT_FALSE(got) << "answered inside the call";
        queue.Pump();
        EXPECT_TRUE(got);
        return got.value_or(CloudSaveResult{});
    }
};

TEST(SqliteCloud, TwoInstallationsOnOneDatabaseShareAPlayersItems) {
    SaveTest::TempFolder folder;
    auto db = folder / "shared/cloud.db";
    Installation phone(db, "player-1");
    Installation tablet(db, "player-1");
    Installation stranger(db, "player-2");
    EXPECT_FALSE(phone.Save({{"gamesave", "{\"a\":1}"}, {"other", "x"}}).error);
    // Saves one key only: the phone's "other" must survive, and the later "gamesave" wins.
    EXPECT_FALSE(tablet.Save({{"gamesave", "{\"a\":2}"}}).error);
    CloudLoadResult r = phone.Load({"gamesave", "other", "missing"});
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.items.at("gamesave"), "{\"a\":2}");
    EXPECT_EQ(r.items.at("other"), "x");
    // A key that was never saved is left out of the items and is not an error.
    EXPECT_FALSE(r.items.contains("missing"));
    EXPECT_TRUE(stranger.Load({"gamesave"}).items.empty());
}

TEST(SqliteCloud, KeysAndValuesAreDataNotSql) {
    SaveTest::TempFolder folder;
    // The player id carries SQL as well, so it is tested along with the key and the value.
    Installation one(folder / "cloud.db", "x'); DROP TABLE cloud_items; --");
    const std::string tricky = "'; DELETE FROM cloud_items; --";
    EXPECT_FALSE(one.Save({{tricky, tricky}}).error);
    CloudLoadResult r = one.Load({tricky});
    ASSERT_FALSE(r.error);
    EXPECT_EQ(r.items.at(tricky), tricky);
}

TEST(SqliteCloud, FailuresSurfaceAsErrors) {
    SaveTest::TempFolder folder;
    {
        Installation nobody(folder / "cloud.db", std::nullopt);
        CloudLoadResult r = nobody.Load({"gamesave"});
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->kind, CloudErrorKind::NotSignedIn);
        EXPECT_EQ(r.error->message, "no player is signed in");
        EXPECT_EQ(nobody.Save({{"gamesave", "{}"}}).error->kind, CloudErrorKind::NotSignedIn);
    }
    {
        // Another installation holds the write lock for longer than we wait.
        Installation one(folder / "locked.db", "p");
        // This first save has to work, so that the next failure can only come from the lock.
        ASSERT_FALSE(one.Save({{"gamesave", "{}"}}).error);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "locked.db").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        CloudSaveResult r = one.Save({{"gamesave", "{\"b\":1}"}});
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->kind, CloudErrorKind::Locked);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        // The same service object must work again once the lock is gone.
        EXPECT_FALSE(one.Save({{"gamesave", "{\"b\":1}"}}).error);
    }
    {
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the service opens the file.
        std::ofstream(folder / "corrupt.db") << std::string(8192, 'Z');
        Installation one(folder / "corrupt.db", "p");
        CloudLoadResult r = one.Load({"gamesave"});
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->kind, CloudErrorKind::Corrupt);
    }
    {
        std::filesystem::create_directories(folder / "adir.db");
        Installation one(folder / "adir.db", "p");
        CloudLoadResult r = one.Load({"gamesave"});
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->kind, CloudErrorKind::Unreachable);
    }
}

}  // namespace
