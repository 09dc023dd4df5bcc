// game_rules.cpp -- one load of the designer data at start.
#include "server/api/game_rules.h"

#include "model/config/loader/designer_data.h"

namespace Bastion::Server {

GameRules LoadGameRules(const std::filesystem::path& dataFolder) {
    const auto data = Ombrel::Model::LoadDesignerData(dataFolder);
    return GameRules{Ombrel::Util::ProfanityFilter(data.profanity), DeriveScoreLimits(data)};
}

}  // namespace Bastion::Server
