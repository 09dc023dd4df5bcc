// leaderboard_player.h -- one entry of a board as the screen shows it.
#pragma once

#include <string>

namespace Ombrel::Model::Leaderboard {

struct LeaderboardPlayer {
    std::string name;
    int score = 0;
    bool isCurrentUser = false;
    int rank = 0;  // 1 first
};

}  // namespace Ombrel::Model::Leaderboard
