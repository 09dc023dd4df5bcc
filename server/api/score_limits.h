// score_limits.h -- the boards and how fast a weekly total may grow on each: a burst (the most
// one stage can pay, all at once) plus a steady rate (that stage paid over its shortest play).
// Both come from the designer data; a submit beyond them is refused and logged.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Ombrel::Model {
struct DesignerData;
}

namespace Bastion::Server {

struct BoardKind {
    std::string_view name;  // the game's leaderboard type name
    double burst = 0;
    double perSecond = 0;
};

// The one figure the designer data does not hold: a turn (a shot and the board's advance)
// never takes less than this.
inline constexpr double kShortestTurnSeconds = 1.0;

struct ScoreLimits {
    std::array<BoardKind, 3> boards;
    std::optional<BoardKind> Find(std::string_view name) const;
};

// Designer defaults, not remote overrides: the server does not see a device's remote values.
ScoreLimits DeriveScoreLimits(const Ombrel::Model::DesignerData& data);

}  // namespace Bastion::Server
