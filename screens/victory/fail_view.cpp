// fail_view.cpp -- the failure view's clicks and clone-time bookkeeping.
#include "screens/victory/fail_view.h"

#include "engine/scene/clone_map.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI {

// Empty handles are skipped, so a layout may leave a button out.
void FailView::Awake() {
    View::Awake();
    for (auto* button : {CollectButton.Get(), DoubleCollectButton.Get(), ReviveButton.Get()})
        if (button != nullptr)
            PopupKit::AddClickSound(*button);
}

// Copied handles still refer to the template's objects, so each is exchanged for its counterpart
// in the clone. A new handle field needs its own line here, or the clone would go on using the
// template's object.
void FailView::OnCloned(const engine::CloneMap& map) {
    View::OnCloned(map);
    CollectButton = map.Remap(CollectButton);
    DoubleCollectButton = map.Remap(DoubleCollectButton);
    ReviveButton = map.Remap(ReviveButton);
    DoubleCollectText = map.Remap(DoubleCollectText);
    Earnings = map.Remap(Earnings);
    Title = map.Remap(Title);
    TitleChallengeFailed = map.Remap(TitleChallengeFailed);
    TitleChallengeNewStreak = map.Remap(TitleChallengeNewStreak);
}

}  // namespace Ombrel::UI
