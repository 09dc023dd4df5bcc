// A game killed at random moments while it buys orbs: every payment the store took is granted
// exactly once by the time a later run has started.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/monetisation/store/store_rig.h"
#include "tests/save/support/temp_folder.h"

namespace StoreTest {
namespace {

constexpr int kRuns = 300;
constexpr int kOrbsPerPack = 50;  // orbs_pack_small

// One launch of the game: start, take what is pending, buy twice, quit.
[[noreturn]] void PlayOnce(const std::filesystem::path& folder) {
    StoreRun run(folder);
    run.Open();
    run.Pump(2);
    run.Buy("orbs_pack_small");
    run.Buy("orbs_pack_small");
    ::_exit(0);
}

struct Books {
    int paid = 0;     // payments in the ledger
    int pending = 0;  // of which the store still delivers
    int granted = 0;  // transactions the save says it granted
    int orbs = 0;
    bool grantsArePaid = true;
};

Books Read(const std::filesystem::path& folder) {
    Books b;
    Purchases::PurchaseLedger ledger(folder / Purchases::PurchaseLedger::kFileName, false);
    EXPECT_FALSE(ledger.Load().has_value());
    auto save = SavedOnDisk(folder);
    b.orbs = save->gameProgress.Orbs.Value();
    for (const auto& [key, value] : save->stats.stats) {
        if (key.rfind(PurchasesHandler::kGrantedPrefix, 0) != 0)
            continue;
        ++b.granted;
        b.grantsArePaid =
            b.grantsArePaid &&
            ledger.Find(key.substr(std::string(PurchasesHandler::kGrantedPrefix).size()));
    }
    for (const auto& e : ledger.Entries()) {
        ++b.paid;
        b.pending += e.state == Purchases::LedgerState::Pending;
    }
    return b;
}

TEST(StoreCrash, AKilledGameGrantsEveryPaymentExactlyOnce) {
    SaveTest::TempFolder folder;
    (void)Offers();  // read before forking, so every child starts at once

    // How long one undisturbed launch takes: the kills fall anywhere inside it.
    const auto start = std::chrono::steady_clock::now();
    if (pid_t child = ::fork(); child == 0) {
        PlayOnce(folder.Path());
    } else {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
    }
    const auto launch = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    ASSERT_EQ(Read(folder.Path()).orbs, 2 * kOrbsPerPack);

    std::mt19937 random(20261226);
    std::uniform_int_distribution<long> at(0, std::max<long>(launch.count(), 200));
    int killedWithPending = 0, killedBetweenGrantAndConfirm = 0;
    for (int i = 0; i < kRuns; ++i) {
        const pid_t child = ::fork();
        if (child == 0)
            PlayOnce(folder.Path());
        std::this_thread::sleep_for(std::chrono::microseconds(at(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const Books b = Read(folder.Path());
        // Whatever the moment: nothing granted that was not paid, each grant counted once.
        ASSERT_TRUE(b.grantsArePaid) << "run " << i;
        ASSERT_EQ(b.orbs, b.granted * kOrbsPerPack) << "run " << i;
        ASSERT_GE(b.granted, b.paid - b.pending) << "a confirmed payment was not granted";
        killedWithPending += b.pending > 0;
        killedBetweenGrantAndConfirm += b.pending > 0 && b.granted > b.paid - b.pending;
    }

    // A last, undisturbed start delivers what the kills left.
    StoreRun last(folder.Path());
    last.Open();
    last.Pump();
    const Books end = Read(folder.Path());
    EXPECT_EQ(end.pending, 0);
    EXPECT_EQ(end.granted, end.paid);
    EXPECT_EQ(end.orbs, end.paid * kOrbsPerPack);
    EXPECT_GT(end.paid, kRuns / 4) << "most kills came too early to buy anything";
    // The window this test is about was hit, both before and after the grant's save.
    EXPECT_GT(killedWithPending, 0);
    EXPECT_GT(killedBetweenGrantAndConfirm, 0);
    std::printf(
        "[ store crash ] %d launches killed, %d payments, %d kills left one pending, "
        "%d of them after its grant was saved\n",
        kRuns, end.paid, killedWithPending, killedBetweenGrantAndConfirm);
}

}  // namespace
}  // namespace StoreTest
