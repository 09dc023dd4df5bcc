// victory_view.h -- the victory screen: the stage's orbs and coins, the level reward,
// the character's pose, the two collect buttons and the jingle.
#pragma once

#include <string_view>

#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::UI {

class VictoryView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.VictoryView";
    static constexpr float kMusicFadeSeconds = 0.5f;

    engine::Handle<engine::ui::Text> orbsText;
    engine::Handle<engine::ui::Text> coinsText;
    engine::Handle<engine::ui::Button> RewardedAdButton;
    engine::Handle<engine::ui::Button> InterstitialAdButton;
    engine::Handle<engine::ui::Image> WeaponRewardIcon;
    engine::Handle<engine::ui::Text> WeaponRewardText;
    engine::Handle<engine::ui::Image> MoneyRewardIcon;
    engine::Handle<engine::ui::Text> MoneyRewardText;
    engine::Handle<engine::SceneObject> GameCharacterAnimator;
    engine::Handle<engine::ui::Image> CharacterWeapon;
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> VictorySfx;

    // Silences the music, plays the jingle, waits its length in game time, then fades
    // the music back in.
    engine::Routine PlayVictorySfx();

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace Ombrel::UI
