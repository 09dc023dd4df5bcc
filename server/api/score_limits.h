// score_limits.h -- the boards and how fast a weekly total may grow on each: a burst (one
// big stage) plus a steady rate. A submit beyond it is refused and logged.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Bastion::Server {

struct BoardKind {
    std::string_view name;  // the game's leaderboard type name
    double burst;
    double perSecond;
};

inline constexpr std::array<BoardKind, 3> kBoardKinds = {{
    {"MoneyEarned", 50000, 500},
    {"EnemiesDestroyed", 2000, 20},
    {"TargetsDestroyed", 2000, 20},
}};

inline std::optional<BoardKind> FindBoardKind(std::string_view name) {
    for (const BoardKind& kind : kBoardKinds) {
        if (kind.name == name) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace Bastion::Server
