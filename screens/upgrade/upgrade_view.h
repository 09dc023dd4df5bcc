// upgrade_view.h -- the hub between stages: currencies, the character and weapon
// carousels with their panels, the wall and bullets upgrades, modes and Play.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/app/view.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/audio_event.h"
#include "screens/upgrade/toast.h"
#include "screens/weapon_select/carousel/character_carousel.h"
#include "screens/weapon_select/carousel/gun_carousel.h"

namespace Ombrel::UI {

class UpgradeView final : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.UpgradeView";

    template <class T>
    using H = engine::Handle<T>;
    using Text = engine::ui::Text;
    using Button = engine::ui::Button;
    using Image = engine::ui::Image;
    using Toggle = engine::ui::Toggle;
    using Object = engine::SceneObject;
    using Sound = Model::Gameplay::Asset<Model::Gameplay::AudioEvent>;

    // Currency
    H<Text> CoinsText;
    H<Button> BuyCoinsButton;
    H<Text> OrbsText;
    H<Button> BuyOrbsButton;
    // Navigation
    H<Button> SettingsButton;
    H<Button> LeaderboardsButton;
    H<Button> RouletteButton;
    // Character panel
    H<Text> CharacterName;
    H<Text> CharacterDescription;
    H<Text> CharacterUnlocksAtStageText;
    H<UI::CharacterCarousel> CharacterCarousel;
    H<Image> NextCharacterImage;
    H<Image> PrevCharacterImage;
    Sound ChangeCharacterSfx;
    H<Object> NewCharacterFX;
    // Weapon panel
    H<Text> WeaponName;
    H<Text> WeaponDescription;
    H<Text> TotalShotsInfo;
    H<Text> WeaponPowerInfo;
    H<Text> UnlocksAtStageText;
    H<Text> WeaponUpgradeTitle;
    H<UI::GunCarousel> GunCarousel;
    H<Image> NextWeaponImage;
    H<Image> PrevWeaponImage;
    H<Button> BuyWeaponUpgradeButton;
    H<Text> WeaponUpgradeCost;
    Sound UpgradeWeaponSfx;
    Sound ChangeWeaponSfx;
    H<Object> NewWeaponFX;
    // Wall panel
    H<Text> WallPower;
    H<Button> BuyWallUpgradeButton;
    H<Text> WallUpgradeCost;
    H<Object> UpgradeWallIndicator;
    Sound UpgradeWallSfx;
    // Bullets panel
    H<Text> BulletsPower;
    H<Button> BulletsBuyUpgradeButton;
    H<Text> BulletsUpgradeCost;
    H<Object> UpgradeBulletsIndicator;
    Sound UpgradeBulletSfx;
    // Play area
    H<Button> PlayButton;
    H<Text> StageText;
    H<Object> GameModesPanel;
    H<Toggle> GameModeRegularToggle;
    H<Toggle> GameModeEndlessToggle;
    H<Toggle> GameModeChallengesToggle;
    H<Text> GameModeEmergencyText;
    H<Object> EmergencyOverlay;
    H<Object> EmergencyLeft;
    H<Object> EmergencyRight;
    // Said over a price button the coins do not cover.
    H<Toast> NotEnoughCoinsToast;

    void OnCloned(const engine::CloneMap& map) override;
    // Makes the buttons and toggles the template describes and points the fields at them.
    void Awake() override;
};

}  // namespace Ombrel::UI
