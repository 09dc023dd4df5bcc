// leaderboard_host.cpp -- one handler per scene, pumped on real time.
#include "screens/leaderboards/leaderboard_host.h"

#include <utility>

#include "engine/scene/scene.h"

namespace Ombrel::Controllers {

// Creates a single leaderboard handler on the first Start and pumps it each frame; Configure has
// to come before that, because the handler takes its service and filter when it is built.
void LeaderboardHost::Configure(std::shared_ptr<Model::Leaderboard::ILeaderboardService> service,
                                Util::ProfanityFilter filter) {
    _service = std::move(service);
    _filter = std::move(filter);
}

std::shared_ptr<Model::Leaderboard::LeaderboardHandler> LeaderboardHost::Start(
    engine::Settings& settings, Model::Leaderboard::LeaderboardHandler::Today today) {
    // Later calls ignore their arguments; the first settings and date source stay in use.
    if (!_handler) {
        _handler = std::make_shared<Model::Leaderboard::LeaderboardHandler>(
            settings, _service, _filter, std::move(today));
        _handler->InitializeBackend();
    }
    return _handler;
}

void LeaderboardHost::Update() {
    // Frames before Start do nothing. Unscaled time keeps the service's clock independent of the
    // time scale.
    if (_handler)
        _handler->Update(GetScene().GetTime().UnscaledDeltaTime());
}

}  // namespace Ombrel::Controllers
