// game_rules.h -- what the game's designer data decides for the boards: the words no name may
// spell (the game's own filter and list) and how fast each weekly total may grow.
#pragma once

#include <filesystem>

#include "model/leaderboard/profanity_filter.h"
#include "server/api/score_limits.h"

namespace Bastion::Server {

struct GameRules {
    Ombrel::Util::ProfanityFilter names;
    ScoreLimits scores;
};

// Reads the folder with the game's loader; throws its error, which names the file and field.
GameRules LoadGameRules(const std::filesystem::path& dataFolder);

}  // namespace Bastion::Server
