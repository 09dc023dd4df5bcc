// upgrade_view.cpp -- a loaded copy points at its own elements.
#include "screens/upgrade/upgrade_view.h"

#include <string_view>

#include "screens/upgrade/pressable_slot.h"

namespace Ombrel::UI {

// Ties the view's fields to the elements of its own object tree. OnCloned passes each handle
// through the clone map, so that a copy stops pointing into the tree it was copied from. Awake
// then turns every PressableSlot below the view into a real button or toggle and stores it in the
// field that bears the object's name. A new handle field needs a line in OnCloned, and a new
// button or toggle also needs a row in the tables of Awake. The Sound fields are not handles and
// are not remapped here.
void UpgradeView::OnCloned(const engine::CloneMap& map) {
    View::OnCloned(map);
    CoinsText = map.Remap(CoinsText);
    BuyCoinsButton = map.Remap(BuyCoinsButton);
    OrbsText = map.Remap(OrbsText);
    BuyOrbsButton = map.Remap(BuyOrbsButton);
    SettingsButton = map.Remap(SettingsButton);
    LeaderboardsButton = map.Remap(LeaderboardsButton);
    RouletteButton = map.Remap(RouletteButton);
    CharacterName = map.Remap(CharacterName);
    CharacterDescription = map.Remap(CharacterDescription);
    CharacterUnlocksAtStageText = map.Remap(CharacterUnlocksAtStageText);
    CharacterCarousel = map.Remap(CharacterCarousel);
    NextCharacterImage = map.Remap(NextCharacterImage);
    PrevCharacterImage = map.Remap(PrevCharacterImage);
    NewCharacterFX = map.Remap(NewCharacterFX);
    WeaponName = map.Remap(WeaponName);
    WeaponDescription = map.Remap(WeaponDescription);
    TotalShotsInfo = map.Remap(TotalShotsInfo);
    WeaponPowerInfo = map.Remap(WeaponPowerInfo);
    UnlocksAtStageText = map.Remap(UnlocksAtStageText);
    WeaponUpgradeTitle = map.Remap(WeaponUpgradeTitle);
    GunCarousel = map.Remap(GunCarousel);
    NextWeaponImage = map.Remap(NextWeaponImage);
    PrevWeaponImage = map.Remap(PrevWeaponImage);
    BuyWeaponUpgradeButton = map.Remap(BuyWeaponUpgradeButton);
    WeaponUpgradeCost = map.Remap(WeaponUpgradeCost);
    NewWeaponFX = map.Remap(NewWeaponFX);
    WallPower = map.Remap(WallPower);
    BuyWallUpgradeButton = map.Remap(BuyWallUpgradeButton);
    WallUpgradeCost = map.Remap(WallUpgradeCost);
    UpgradeWallIndicator = map.Remap(UpgradeWallIndicator);
    BulletsPower = map.Remap(BulletsPower);
    BulletsBuyUpgradeButton = map.Remap(BulletsBuyUpgradeButton);
    BulletsUpgradeCost = map.Remap(BulletsUpgradeCost);
    UpgradeBulletsIndicator = map.Remap(UpgradeBulletsIndicator);
    PlayButton = map.Remap(PlayButton);
    StageText = map.Remap(StageText);
    GameModesPanel = map.Remap(GameModesPanel);
    GameModeRegularToggle = map.Remap(GameModeRegularToggle);
    GameModeEndlessToggle = map.Remap(GameModeEndlessToggle);
    GameModeChallengesToggle = map.Remap(GameModeChallengesToggle);
    GameModeEmergencyText = map.Remap(GameModeEmergencyText);
    EmergencyOverlay = map.Remap(EmergencyOverlay);
    EmergencyLeft = map.Remap(EmergencyLeft);
    EmergencyRight = map.Remap(EmergencyRight);
    NotEnoughCoinsToast = map.Remap(NotEnoughCoinsToast);
}

void UpgradeView::Awake() {
    View::Awake();
    // Pairs an object name with a pointer to member, so one loop can fill any of the button fields
    // without a branch for each.
    struct Field {
        std::string_view name;
        H<Button> UpgradeView::*button;
    };
    // These strings must equal the node names given in the view builder. A mismatch raises no
    // error: the control is still made, but its field is not set here.
    static constexpr Field kButtons[] = {
        {"BuyCoinsButton", &UpgradeView::BuyCoinsButton},
        {"BuyOrbsButton", &UpgradeView::BuyOrbsButton},
        {"SettingsButton", &UpgradeView::SettingsButton},
        {"LeaderboardsButton", &UpgradeView::LeaderboardsButton},
        {"RouletteButton", &UpgradeView::RouletteButton},
        {"BuyWeaponUpgradeButton", &UpgradeView::BuyWeaponUpgradeButton},
        {"BuyWallUpgradeButton", &UpgradeView::BuyWallUpgradeButton},
        {"BulletsBuyUpgradeButton", &UpgradeView::BulletsBuyUpgradeButton},
        {"PlayButton", &UpgradeView::PlayButton},
    };
    struct ToggleField {
        std::string_view name;
        H<Toggle> UpgradeView::*toggle;
    };
    static constexpr ToggleField kToggles[] = {
        {"GameModeRegularToggle", &UpgradeView::GameModeRegularToggle},
        {"GameModeEndlessToggle", &UpgradeView::GameModeEndlessToggle},
        {"GameModeChallengesToggle", &UpgradeView::GameModeChallengesToggle},
    };
    for (PressableSlot* slot : GetObject().GetComponentsInChildren<PressableSlot>(true)) {
        // Make runs before any name is compared, so slots without a row get their control too. The
        // carousel arrows are such slots: the view holds their images, not their buttons.
        engine::ui::Selectable& control = slot->Make();
        const std::string& name = slot->GetObject().Name();
        // If two slots share a listed name, the later one wins. The cast gives null when the slot
        // made the other kind of control, for example a toggle on an object named PlayButton.
        for (const Field& f : kButtons)
            if (name == f.name)
                this->*f.button = dynamic_cast<Button*>(&control);
        for (const ToggleField& f : kToggles)
            if (name == f.name)
                this->*f.toggle = dynamic_cast<Toggle*>(&control);
    }
}

}  // namespace Ombrel::UI
