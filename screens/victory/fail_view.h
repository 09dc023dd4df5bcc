// fail_view.h -- the failure screen over the paused match: the stage's coins, collect,
// double collect and revive, and the titles of a regular and a challenge loss.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

class FailView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.FailView";

    engine::Handle<engine::ui::Button> CollectButton;
    engine::Handle<engine::ui::Button> DoubleCollectButton;
    engine::Handle<engine::ui::Button> ReviveButton;
    // The double collect's label; its parameter "MULTIPLIER" is the factor a watched advert pays.
    engine::Handle<engine::ui::Text> DoubleCollectText;
    engine::Handle<engine::ui::Text> Earnings;
    engine::Handle<engine::ui::Text> Title;
    engine::Handle<engine::ui::Text> TitleChallengeFailed;
    engine::Handle<engine::ui::Text> TitleChallengeNewStreak;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Ombrel::UI
