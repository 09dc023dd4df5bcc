// match-soak -- plays many whole matches of the real game headless with the automatic aim, each
// from a fresh progress: regular stages FROM..TO, then endless and challenge runs. Prints one JSON
// line per match and the totals (wall time, frames). Exit code 1 when a regular stage did not
// finish.
//
//   ./build/asan/tools/match-soak/match-soak              # stages 0-199, 10 endless, 10 challenge
//   ./build/release/tools/match-soak/match-soak --from 0 --to 4
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/match_run.h"
#include "engine/cli/command_line.h"

namespace {

using namespace Ombrel;
using Model::SaveFile::GameMode;

// Twenty minutes of game time: a match still going then is reported unfinished.
constexpr int kFrameLimit = 60 * 60 * 20;
// Endless and challenge runs start from these progress stages and up.
constexpr int kEndlessFirstStage = 12;
// Matches take the characters in turn, so each one's two powerups are played.
constexpr const char* kCharacters[] = {"Dash", "Kripp", "Trix"};
// Enough orbs for every backup a stage allows.
constexpr int kOrbs = 100;

struct Totals {
    int matches = 0, victories = 0, gameOvers = 0, unfinished = 0, regularUnfinished = 0;
    long long frames = 0;
    int backups = 0;
    long long powerupDamage = 0, bulletDamage = 0;
    // Won matches alone: in hopeless ones the bullets barely scratch pieces the powerups take
    // fractions of, and those swamp the totals.
    long long wonPowerupDamage = 0, wonBulletDamage = 0;
    std::map<std::string, int> powerups;
};

// Each match is the real game over a fresh data folder, drawn nowhere, on the virtual clock.
Gameplay::MatchSummary Play(int stage, GameMode mode, std::uint32_t seed, int match) {
    std::error_code error;
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("bounce-bastion-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data, error);
    std::filesystem::create_directories(data, error);
    App::MatchStart start;
    start.stage = stage;
    start.mode = mode;
    start.character = kCharacters[match % 3];
    start.orbs = kOrbs;
    Gameplay::MatchSummary summary;
    {
        App::ScopedMatchSeed seeded(seed);
        App::GameRoot root(
            App::MatchRootOptions({}, data, App::DisplayKind::None, /*autoplay=*/true, seed));
        App::WriteMatchProgress(start);
        summary = App::PlayMatch(root, start, kFrameLimit);
    }
    std::filesystem::remove_all(data, error);
    return summary;
}

}  // namespace

int main(int argc, char** argv) {
    int from = 0, to = 199, endless = 10, challenge = 10;
    std::uint32_t seed = 1;
    engine::cli::CommandLine app{"Soak test of the match: many autoplayed matches in one process"};
    app.AddOption("--from", from, "first regular stage").NonNegative();
    app.AddOption("--to", to, "last regular stage (below --from: none)");
    app.AddOption("--endless", endless, "endless runs").NonNegative();
    app.AddOption("--challenge", challenge, "challenge runs").NonNegative();
    app.AddOption("--seed", seed, "seed of the first match (one more per match)");
    if (auto exit = app.Parse(argc, argv))
        return *exit;

    const auto start = std::chrono::steady_clock::now();
    Totals t;
    auto run = [&](int stage, GameMode mode) {
        Gameplay::MatchSummary s;
        try {
            s = Play(stage, mode, seed++, t.matches);
        } catch (const App::GameRootError& e) {
            std::fprintf(stderr, "match-soak: %s\n", e.what());
            std::exit(2);
        }
        std::printf("%s\n", s.ToJson().c_str());
        std::fflush(stdout);
        t.matches += 1;
        t.frames += s.frames;
        t.backups += s.backupsUsed;
        t.powerupDamage += s.powerupDamage;
        t.bulletDamage += s.bulletDamage;
        if (s.result == "victory") {
            t.wonPowerupDamage += s.powerupDamage;
            t.wonBulletDamage += s.bulletDamage;
        }
        for (const auto& [name, n] : s.powerupRuns)
            t.powerups[name] += n;
        if (s.result == "victory")
            t.victories += 1;
        else if (s.result == "gameover")
            t.gameOvers += 1;
        else {
            t.unfinished += 1;
            // Endless and challenge runs end only when lost: a strong run may outlast the limit.
            if (mode == GameMode::Regular)
                t.regularUnfinished += 1;
        }
    };
    for (int stage = from; stage <= to; ++stage)
        run(stage, GameMode::Regular);
    for (int i = 0; i < endless; ++i)
        run(kEndlessFirstStage + i, GameMode::Endless);
    for (int i = 0; i < challenge; ++i)
        run(kEndlessFirstStage + i, GameMode::Challenge);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string runs = Gameplay::CountsJson(t.powerups);
    auto share = [](long long powerups, long long bullets) {
        const long long all = powerups + bullets;
        return all > 0 ? static_cast<double>(powerups) / static_cast<double>(all) : 0.0;
    };
    std::printf(
        "{\"matches\":%d,\"victories\":%d,\"gameOvers\":%d,\"unfinished\":%d,\"frames\":%lld,"
        "\"wallSeconds\":%.1f,\"backups\":%d,\"powerups\":%s,\"powerupDamageShare\":%.4f,"
        "\"powerupDamageShareWon\":%.4f}\n",
        t.matches, t.victories, t.gameOvers, t.unfinished, t.frames, wall, t.backups, runs.c_str(),
        share(t.powerupDamage, t.bulletDamage), share(t.wonPowerupDamage, t.wonBulletDamage));
    return t.regularUnfinished > 0 ? 1 : 0;
}
