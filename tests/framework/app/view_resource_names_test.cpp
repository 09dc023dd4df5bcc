// Which resource each view template comes from.
#include "framework/app/view_resource_names.h"

#include <gtest/gtest.h>

namespace Ombrel::Controllers {
namespace {

// Checks the two ways from a view's type name to its resource name: Preload takes an explicit name
// and falls back to the type name when that is empty, while Dynamic works from the type name
// alone.
TEST(ViewResourceNames, PreloadUsesTheGivenNameOrTheTypeName) {
    EXPECT_EQ(ViewResourceNames::Preload("TitleView", ""), "TitleView");
    EXPECT_EQ(ViewResourceNames::Preload("PurchaseView", "IAPView"), "IAPView");
}

TEST(ViewResourceNames, DynamicNames) {
    // Some names map to quite different ones. FasterBallsTutorialView merely loses its View,
    // ViewTutorialView loses both, and TitleView stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"PurchaseView", "IAPView"},
        {"BoosterRewardsView", "BoostersReward"},
        {"FirstPlayTutorialView", "BasicTutorials"},
        {"ShieldTutorialView", "FirstShieldTutorial"},
        {"FasterBallsTutorialView", "FasterBallsTutorial"},
        {"UpgradeTutorialView", "UpgradeTutorial"},
        {"ViewTutorialView", "Tutorial"},
        {"TitleView", "TitleView"},
        {"LeaderboardsView", "LeaderboardsView"},
    };
    for (const auto& [type, resource] : cases)
        EXPECT_EQ(ViewResourceNames::Dynamic(type), resource) << type;
}

}  // namespace
}  // namespace Ombrel::Controllers
