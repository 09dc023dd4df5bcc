// upgrade_screen_behaviour.h -- the hub between stages: upgrades bought with coins, the
// character and weapon chosen on carousels, the game mode, and the way to the next stage.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tween/tween.h"
#include "framework/app/view_creation_data.h"
#include "framework/msm/state_behavior.h"
#include "model/config/game/game_config.h"
#include "model/main_machine/main_machine_state.h"
#include "model/progress/date_time.h"
#include "model/progress/game_progress.h"
#include "model/progress/persistent_data.h"
#include "screens/upgrade/upgrade_events.h"
#include "screens/upgrade/upgrade_view.h"

namespace Ombrel::Controllers::MainMachine {

class UpgradeScreenBehaviour final
    : public Util::ModularStateMachine::StateBehavior<MainMachineState> {
public:
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.UpgradeScreenBehaviour";
    static constexpr std::string_view kGainColorOpen = "<color=#85d139ff>";
    static constexpr std::string_view kGainColorClose = "</color>";
    static constexpr float kWobbleDegrees = 10.0f;
    static constexpr float kWobbleFirstSeconds = 0.5f;
    static constexpr float kWobbleSeconds = 1.0f;

    // Stage whose gun reward was last equipped in this run of the application.
    static inline int g_lastStage = -1;
    // Seconds since start when an emergency stage last began; -1 = never.
    static inline float g_lastEmergencyTime = -1.0f;

    void Enter() override;
    void Exit() override;

    // Controls (public: the tutorials and tests press them as a player would).
    void Play();
    void BuyCoins();
    void Settings();
    void GotoRoulette();
    void OnPressLeaderboards();
    void BuyWeaponUpgrade();
    void BuyWallUpgrade();
    void BuyBulletsUpgrade();
    void MoveCharacterCarouselLeft();
    void MoveCharacterCarouselRight();
    void MoveGunCarouselLeft();
    void MoveGunCarouselRight();
    void onToggleGameModeRegular(bool on);
    void onToggleGameModeEndless(bool on);
    void onToggleGameModeChallenges(bool on);

    // The gun first listed by the shot reward of `stage`, if that is its first listing.
    static std::optional<std::string> StageHasGunReward(const Model::GameConfig& config, int stage);
    // Counts a new calendar day into the streak; true when a day began (save and
    // open the daily reward then).
    static bool CountNewDay(Model::SaveFile::GameProgress& progress,
                            Model::SaveFile::DateTime today);

    bool CanUpgradeWeapon(int gunIndex) const;
    bool CanUpgradeWall() const;
    bool CanUpgradeBullets() const;
    int EmergencyCharacterIndex() const { return _emergencyCharacterIndex; }
    const std::shared_ptr<UpgradeEvents>& Events() const { return _events; }

private:
    void BindButton(engine::ui::Button* button, void (UpgradeScreenBehaviour::*handler)());
    void BindImageButton(engine::ui::Image* image, void (UpgradeScreenBehaviour::*handler)());
    void BindToggle(engine::ui::Toggle* toggle, void (UpgradeScreenBehaviour::*handler)(bool));
    bool HasScreen(MainMachineState state, std::string_view behaviour) const;
    void ShowIfScreen(engine::ui::Button* button, MainMachineState state,
                      std::string_view behaviour, bool otherwise = true);
    void GoToStore();
    // Adds the upgrade tutorial, which runs instead of the day check; false when it is not
    // added.
    bool StartUpgradeTutorial();
    void DayCheck();

    void FillCharacterCarousel(const std::string& selectedCharacterId);
    void FillGunCarousel(const std::string& selectedGunId);
    void OnChangedSelectedCharacter();
    void OnChangedSelectedGun();
    void UpdateCharacterInfo(const Model::Gameplay::Character& character);
    void ShowCentredCharacterInfo();
    void UpdateWeaponInfo(const Model::Gameplay::Gun& gun, UI::UIGun* figure);
    void UpdateCharacterWeapon();
    void UpdateCoinsInfo();
    void UpdateOrbsInfo();
    void UpdateWallInfo();
    void UpdateBulletsInfo();
    void UpdateWeaponsUpgradeNotification();
    void UpdatePriceLooks();
    void SayNotEnoughCoins(engine::ui::Button* pressed);
    void LayoutGameModes();
    void LayoutPlayButton();
    void LayoutEmergencyCharacter();
    void KillNewGunTween();
    void PlaySfx(const UI::UpgradeView::Sound& sound);
    void Save();
    Model::SaveFile::GameProgress& Progress() { return _data->gameProgress; }
    const Model::SaveFile::GameProgress& Progress() const { return _data->gameProgress; }

    engine::Handle<UI::UpgradeView> _view;
    std::shared_ptr<Model::SaveFile::PersistentData> _data;
    std::shared_ptr<const Model::GameConfig> _config;
    std::shared_ptr<ViewCreationData> _creation;
    std::shared_ptr<UpgradeEvents> _events = std::make_shared<UpgradeEvents>();
    engine::Tween _newGunTween;
    int _emergencyCharacterIndex = -1;
};

}  // namespace Ombrel::Controllers::MainMachine
