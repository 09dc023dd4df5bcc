// leaderboard_type.h -- the three weekly boards, their stored names and title terms, and the
// paging order of the leaderboard screen.
#pragma once

#include <array>
#include <string_view>

namespace Ombrel::Model::Leaderboard {

// The enumerators run from 0 to 2 without gaps. A new board also needs an entry in
// kLeaderboardTypes, a case in each switch below and another look at PageRight.
enum class LeaderboardType { MoneyEarned = 0, EnemiesDestroyed = 1, TargetsDestroyed = 2 };

// Listed in the same order that PageLeft steps through; the two are written out separately and
// have to be kept in step by hand.
inline constexpr std::array<LeaderboardType, 3> kLeaderboardTypes = {
    LeaderboardType::MoneyEarned, LeaderboardType::EnemiesDestroyed,
    LeaderboardType::TargetsDestroyed};

constexpr std::string_view NameOf(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::MoneyEarned:
            return "MoneyEarned";
        case LeaderboardType::EnemiesDestroyed:
            return "EnemiesDestroyed";
        case LeaderboardType::TargetsDestroyed:
            return "TargetsDestroyed";
    }
    // Reached only by a value outside the enumerators, such as a cast integer, which is then
    // treated as MoneyEarned.
    return "MoneyEarned";
}

constexpr std::string_view TitleTermOf(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::MoneyEarned:
            return "leaderboard_title_moneyearned";
        case LeaderboardType::EnemiesDestroyed:
            return "leaderboard_title_enemiesdestroyed";
        case LeaderboardType::TargetsDestroyed:
            return "leaderboard_title_targetsdestroyed";
    }
    // The same fallback as in NameOf, so an unknown value gets a name and a title of the same
    // board.
    return "leaderboard_title_moneyearned";
}

// Left: MoneyEarned -> EnemiesDestroyed -> TargetsDestroyed -> MoneyEarned; right goes back.
constexpr LeaderboardType PageLeft(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::MoneyEarned:
            return LeaderboardType::EnemiesDestroyed;
        case LeaderboardType::EnemiesDestroyed:
            return LeaderboardType::TargetsDestroyed;
        case LeaderboardType::TargetsDestroyed:
            return LeaderboardType::MoneyEarned;
    }
    return LeaderboardType::MoneyEarned;
}

constexpr LeaderboardType PageRight(LeaderboardType type) {
    // In a ring of three, two steps left equal one step right: MoneyEarned goes through
    // EnemiesDestroyed to TargetsDestroyed. With a fourth board this would no longer be the
    // inverse of PageLeft.
    return PageLeft(PageLeft(type));
}

}  // namespace Ombrel::Model::Leaderboard
