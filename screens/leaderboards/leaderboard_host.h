// leaderboard_host.h -- the scene's holder of the leaderboards: built by the composition root
// with the service and the word list, started by the loading screen once the stored settings
// are known, and pumped every frame.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "engine/settings/settings.h"
#include "model/leaderboard/profanity_filter.h"
#include "screens/leaderboards/leaderboard_handler.h"
#include "services/leaderboard/leaderboard_service.h"

namespace Ombrel::Controllers {

class LeaderboardHost final : public engine::Component {
public:
    void Configure(std::shared_ptr<Model::Leaderboard::ILeaderboardService> service,
                   Util::ProfanityFilter filter);

    // The handler, made and initialised on the first call (later calls return the same one).
    std::shared_ptr<Model::Leaderboard::LeaderboardHandler> Start(
        engine::Settings& settings, Model::Leaderboard::LeaderboardHandler::Today today);
    const std::shared_ptr<Model::Leaderboard::LeaderboardHandler>& Handler() const {
        return _handler;
    }

    void Update() override;

private:
    std::shared_ptr<Model::Leaderboard::ILeaderboardService> _service;
    Util::ProfanityFilter _filter;
    std::shared_ptr<Model::Leaderboard::LeaderboardHandler> _handler;
};

}  // namespace Ombrel::Controllers
