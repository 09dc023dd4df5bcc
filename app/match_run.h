// match_run.h -- one match of the real game from a chosen progress: a save at that stage, gun,
// character and mode is written into the game's (fresh) data folder, the game starts from it as
// a returning player would, presses play, and the run ends at the first victory or game over.
// `--match` and the soak play their matches this way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/game_root.h"
#include "gameplay/match/match_session.h"
#include "model/progress/game_progress.h"

namespace Ombrel::App {

struct MatchStart {
    int stage = 0;  // 0-based
    std::string gun = std::string(Model::SaveFile::GameProgress::kDefaultGunId);
    std::string character = std::string(Model::SaveFile::GameProgress::kDefaultCharacterId);
    Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular;
    int orbs = 0;  // in the wallet, for the backups
};

// The root of a match run: offline and local only over `dataFolder`; `autoplay` lets the
// automatic aim play with `seed`.
GameRootOptions MatchRootOptions(const Controllers::LaunchOptions& launch,
                                 const std::filesystem::path& dataFolder, DisplayKind display,
                                 bool autoplay, std::uint32_t seed);

// While it lives, the waves' encounters and every random draw follow `seed`, so an autoplayed
// run repeats.
class ScopedMatchSeed {
public:
    explicit ScopedMatchSeed(std::uint32_t seed);
    ~ScopedMatchSeed();
    ScopedMatchSeed(const ScopedMatchSeed&) = delete;
    ScopedMatchSeed& operator=(const ScopedMatchSeed&) = delete;
};

// Checks the gun and character against the designer data; returns the error, empty when fine.
std::string CheckMatchStart(const Model::GameConfig& config, const MatchStart& start);

// Writes the progress of `start` as the local save of the root's data folder. Call it before the
// root's first frame.
void WriteMatchProgress(const MatchStart& start);

// A new day's reward and the reminder question it may bring sit over the hub: takes the one
// and says no to the other, as a player must before reaching play. True when it pressed.
bool AnswerHubPopups(engine::Scene& scene);

// Runs frames until the first match ends (or `maxFrames`, or the window closes); `afterFrame`
// runs after each frame.
Gameplay::MatchSummary PlayMatch(GameRoot& root, const MatchStart& start, int maxFrames,
                                 const std::function<void(int frame)>& afterFrame = {});

}  // namespace Ombrel::App
