// purchase_view.h -- the store screen: the real-money offers and the orb exchanges in two
// lists, the player's coins and orbs, two ways to close, the blocker over a running purchase
// and the popups that report how it ended.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::UI {

class PurchaseView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.PurchaseView";
    static constexpr int kSortingOrder = 60;  // over the match and the hub

    // Each container's first child is the row template.
    engine::Handle<engine::Transform> CoinsIAPContainer;
    engine::Handle<engine::Transform> OrbIAPContainer;
    engine::Handle<engine::ui::Button> XButton;
    engine::Handle<engine::ui::Button> CloseButton;
    engine::Handle<engine::ui::Button> RestorePurchases;
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> BuyInAppPurchaseSfx;
    engine::Handle<engine::SceneObject> SuccessPopup;
    engine::Handle<engine::ui::Text> PurchaseCoinsAmount;
    engine::Handle<engine::ui::Button> CloseSuccessPopup;
    engine::Handle<engine::SceneObject> FailurePopup;
    engine::Handle<engine::ui::Button> CloseFailurePopup;
    // The failure popup's texts; a paid purchase still being verified reuses the popup.
    engine::Handle<engine::ui::Text> FailureTitle;
    engine::Handle<engine::ui::Text> FailureMessage;
    engine::Handle<engine::ui::Text> Coins;
    engine::Handle<engine::ui::Text> Orbs;
    engine::Handle<engine::SceneObject> BlockerPanel;

    void OnCloned(const engine::CloneMap& map) override;
};

// Builds the screen's content on `root` (which holds the view).
void BuildPurchaseView(engine::SceneObject& root);

}  // namespace Ombrel::UI
