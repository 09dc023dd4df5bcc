// virtual_player.h -- one simulated player on one keep-alive connection: signs in, then
// submits scores, reads a board, saves and now and then signs in again. A paced player sends
// on a fixed schedule and times each answer from the moment it meant to send, so a slow
// server shows as latency instead of as fewer requests (no coordinated omission).
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "server/tools/loadgen/load_report.h"

namespace boost::asio {
class io_context;
}

namespace Bastion::Server::Load {

struct PlayerPlan {
    std::string host;
    int port = 0;
    std::string deviceId;
    std::string name;
    std::chrono::steady_clock::time_point endAt;
    long long maxRequests = 0;  // 0: until endAt
    // Time between intended sends; zero plays back to back (closed loop, no think time).
    std::chrono::nanoseconds interval{0};
    std::chrono::steady_clock::time_point firstSendAt;  // spreads the players' schedules
    unsigned seed = 1;
};

// Starts the player on `io`; it reports into `report` when it stops.
void StartVirtualPlayer(boost::asio::io_context& io, PlayerPlan plan, LoadReport& report);

}  // namespace Bastion::Server::Load
