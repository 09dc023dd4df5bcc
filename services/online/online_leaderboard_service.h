// online_leaderboard_service.h -- the weekly leaderboards on the game's server. Answers are
// handed over from Update(); without a session, or with the server away, they say Unavailable.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "services/leaderboard/leaderboard_service.h"
#include "services/online/online_session.h"

namespace Corvane::Runtime::Online {

class OnlineLeaderboardService final : public Ombrel::Model::Leaderboard::ILeaderboardService {
public:
    explicit OnlineLeaderboardService(std::shared_ptr<OnlineSession> session);
    ~OnlineLeaderboardService() override;

    void SubmitScore(const Ombrel::Model::Leaderboard::BoardId& board, const std::string& name,
                     std::int32_t score, SubmitCompleted onCompleted) override;
    void FetchBoard(const Ombrel::Model::Leaderboard::BoardId& board, int limit,
                    FetchCompleted onCompleted) override;
    [[nodiscard]] engine::Subscription SubscribeBoardChanged(BoardChanged handler) override {
        return _changed.Subscribe(std::move(handler));
    }
    void Update(double realDeltaSeconds) override;

private:
    std::shared_ptr<OnlineSession> _session;
    // Answers wait here for the next Update, whoever pumped the network.
    std::vector<std::function<void()>> _ready;
    engine::Event<const Ombrel::Model::Leaderboard::BoardId&> _changed;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Corvane::Runtime::Online
