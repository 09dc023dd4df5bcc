// upgrade_screen_behaviour.cpp -- the hub between stages.
#include "screens/upgrade/upgrade_screen_behaviour.h"

#include "screens/tutorials/upgrade_tutorial_behaviour.h"
#include "screens/upgrade/price_tag.h"
#include "screens/upgrade/weapon_info.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/msm/observer.h"
#include "model/config/game/constants.h"
#include "model/gameplay/daily/daily_streak.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/upgrades/upgrade_purchases.h"
#include "presentation/audio/sfx_manager.h"
#include "presentation/hud/text_updater.h"
#include "screens/common/wall_clock.h"
#include "screens/daily_rewards/daily_rewards_behaviour.h"
#include "screens/quit/quit_confirm_behaviour.h"
#include "services/events/analytics.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

using Model::Gameplay::UpgradeResult;
using Model::SaveFile::DateTime;
using Model::SaveFile::GameMode;

// Drives the screen shown between stages. Enter loads the view, binds its controls, fills the
// carousels and starts either a tutorial or the day check; Exit unloads the view and drops the
// references. A purchase asks the model to try it, and a Done result is then saved, redrawn,
// reported to analytics and announced through the shared events, in that order. Moving a carousel
// writes the choice into the progress and redraws the texts around it. The selected character also
// decides whether the mode toggles or the emergency look are shown.
engine::Localisation& Loc() {
    return engine::Localisation::Shared();
}

void SetText(engine::ui::Text* text, const std::string& value) {
    if (text)
        text->SetText(value);
}

void Show(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

// Switches the whole object that carries the component, so a button disappears together with its
// children.
template <class C>
void Show(C* component, bool shown) {
    if (component)
        component->GetObject().SetActive(shown);
}

// Null for an id the configuration lacks (a data error, logged).
Model::Gameplay::Asset<Model::Gameplay::Gun> FindGun(const Model::GameConfig& config,
                                                     const std::string& id) {
    for (const auto& gun : config.Guns)
        if (gun && gun->name == id)
            return gun;
    engine::Log::Error("UpgradeScreenBehaviour: no gun named " + id);
    return nullptr;
}

}  // namespace

// Names a gun only at the stage that first grants it. With guns A, none, A, B at indexes 0 to 3,
// stage 2 gives nothing because A was already listed at 0, and stage 3 gives B. Stage 0 and an
// index past the end of the table give nothing.
std::optional<std::string> UpgradeScreenBehaviour::StageHasGunReward(
    const Model::GameConfig& config, int stage) {
    if (!config.Rewards || stage <= 0)
        return std::nullopt;
    const auto& rewards = config.Rewards->Rewards;
    if (stage >= static_cast<int>(rewards.size()))
        return std::nullopt;
    const auto& gun = rewards[static_cast<std::size_t>(stage)].gun;
    if (!gun)
        return std::nullopt;
    for (int k = 0; k < stage; ++k) {
        const auto& earlier = rewards[static_cast<std::size_t>(k)].gun;
        if (earlier && earlier->name == gun->name)
            return std::nullopt;
    }
    return gun->name;
}

bool UpgradeScreenBehaviour::CountNewDay(Model::SaveFile::GameProgress& progress, DateTime today) {
    return Model::Gameplay::CountNewDay(progress, today);
}

void UpgradeScreenBehaviour::Enter() {
    // 1
    _config = Model::Constants::Config;
    _creation = Get<ViewCreationData>();
    _data = Get<Model::SaveFile::PersistentData>();
    _view = StateBehaviorExtensions::LoadGameView<UI::UpgradeView>(*this, *_creation);
    UI::UpgradeView* view = _view.Get();
    // The setup below uses the view, the configuration and the save without testing them again, so
    // a missing one ends Enter here, before any control is bound.
    if (!view || !_config || !_data) {
        engine::Log::Error("UpgradeScreenBehaviour: no view, configuration or save");
        return;
    }
    Set<UI::UpgradeView>(_view);
    Set<UpgradeEvents>(_events);
    auto& progress = Progress();
    // 2
    progress.currentGameMode = GameMode::Regular;
    // 3
    BindButton(view->PlayButton.Get(), &UpgradeScreenBehaviour::Play);
    ShowIfScreen(view->PlayButton.Get(), MainMachineState::TITLE, "TitleScreenBehaviour");
    // The label counts from one while currentStage counts from zero: a value of 4 is shown as 5.
    SetText(view->StageText.Get(),
            Loc().FormatTerm("upgrade_screen_next_stage_format", progress.currentStage + 1));
    // 4
    BindButton(view->BuyWallUpgradeButton.Get(), &UpgradeScreenBehaviour::BuyWallUpgrade);
    BindButton(view->BuyCoinsButton.Get(), &UpgradeScreenBehaviour::BuyCoins);
    BindButton(view->BuyOrbsButton.Get(), &UpgradeScreenBehaviour::BuyCoins);
    BindButton(view->SettingsButton.Get(), &UpgradeScreenBehaviour::Settings);
    BindButton(view->BulletsBuyUpgradeButton.Get(), &UpgradeScreenBehaviour::BuyBulletsUpgrade);
    BindButton(view->RouletteButton.Get(), &UpgradeScreenBehaviour::GotoRoulette);
    ShowIfScreen(view->BuyCoinsButton.Get(), MainMachineState::PURCHASE_COINS,
                 "PurchaseScreenBehaviour");
    ShowIfScreen(view->BuyOrbsButton.Get(), MainMachineState::PURCHASE_COINS,
                 "PurchaseScreenBehaviour");
    ShowIfScreen(view->SettingsButton.Get(), MainMachineState::SETTINGS, "SettingsBehaviour");
    // Besides a registered screen the roulette needs progress. Reaching the configured stage is
    // enough: with the setting at 5 the button shows from stage 5 on.
    ShowIfScreen(view->RouletteButton.Get(), MainMachineState::BOOSTERS, "SpinWheelBehaviour",
                 progress.currentStage >= _config->RouletteAvailableAfterStage.Value());
    // 5
    if (UI::CharacterCarousel* characters = view->CharacterCarousel.Get()) {
        // The listeners go in before the carousel is filled, so a selection raised during the fill
        // is handled too and the texts and layout follow it.
        AddListener(characters->OnSelectedCharacterChanged,
                    [this] { OnChangedSelectedCharacter(); });
        AddListener(characters->OnCentredCharacterChanged, [this] { ShowCentredCharacterInfo(); });
        FillCharacterCarousel(progress.selectedCharacterId.value_or(""));
    }
    BindButton(view->LeaderboardsButton.Get(), &UpgradeScreenBehaviour::OnPressLeaderboards);
    ShowIfScreen(view->LeaderboardsButton.Get(), MainMachineState::LEADERBOARDS,
                 "LeaderboardsScreenBehaviour");
    BindImageButton(view->PrevCharacterImage.Get(),
                    &UpgradeScreenBehaviour::MoveCharacterCarouselLeft);
    BindImageButton(view->NextCharacterImage.Get(),
                    &UpgradeScreenBehaviour::MoveCharacterCarouselRight);
    // 6
    if (progress.currentStage != g_lastStage) {
        g_lastStage = progress.currentStage;
        // The reward gun is put in place when the stage has changed, so another gun chosen later
        // at the same stage is not overwritten. This has to come before the weapon name, the
        // character's weapon and the gun carousel, which read selectedGunId.
        if (auto gun = StageHasGunReward(*_config, progress.currentStage))
            progress.selectedGunId = *gun;
    }
    // 7
    if (auto gun = FindGun(*_config, progress.selectedGunId.value_or("")))
        SetText(view->WeaponName.Get(), Loc().Translate(gun->localizableName));
    UpdateCharacterWeapon();
    UpdateCoinsInfo();
    UpdateOrbsInfo();
    UpdateWallInfo();
    UpdateBulletsInfo();
    if (engine::ui::Text* coins = view->CoinsText.Get())
        Manage(std::make_shared<TextUpdater<int>>(progress.Coins, *coins));
    // Prices turn affordable or not as coins come and go, whatever credits or spends them.
    Manage(std::make_shared<Util::ModularStateMachine::Observer<int>>(
        progress.Coins, [this](const int&) { UpdatePriceLooks(); }));
    // 8
    Util::Analytics::ViewUpgradesScreen(progress.currentStage);
    // 9
    const auto& tutorials = progress.tutorialProgress;
    // A visit gets the tutorial or the day check, not both. StartUpgradeTutorial is reached only
    // with tutorials enabled and at least one of the two lessons unfinished; when it finds nothing
    // to guide it returns false and the day check runs after all.
    if (!_config->TutorialsEnabled || (tutorials.UpgradeWeapon && tutorials.UpgradeWall) ||
        !StartUpgradeTutorial())
        DayCheck();
    // 10
    LayoutGameModes();
    BindToggle(view->GameModeRegularToggle.Get(), &UpgradeScreenBehaviour::onToggleGameModeRegular);
    BindToggle(view->GameModeEndlessToggle.Get(), &UpgradeScreenBehaviour::onToggleGameModeEndless);
    BindToggle(view->GameModeChallengesToggle.Get(),
               &UpgradeScreenBehaviour::onToggleGameModeChallenges);
    // 11
    Util::Analytics::CurrencyBalance(progress.Coins.Value(), progress.Orbs.Value(),
                                     progress.currentStage);
    // 12
    BindButton(view->BuyWeaponUpgradeButton.Get(), &UpgradeScreenBehaviour::BuyWeaponUpgrade);
    if (UI::GunCarousel* guns = view->GunCarousel.Get()) {
        AddListener(guns->OnSelectedGunChanged, [this] { OnChangedSelectedGun(); });
        // Reads the id again from the progress, so a reward gun selected in step 6 is the one the
        // carousel opens on.
        FillGunCarousel(progress.selectedGunId.value_or(""));
    }
    BindImageButton(view->PrevWeaponImage.Get(), &UpgradeScreenBehaviour::MoveGunCarouselLeft);
    BindImageButton(view->NextWeaponImage.Get(), &UpgradeScreenBehaviour::MoveGunCarouselRight);
    // 13
    UpdateCoinsInfo();
    UpdateWeaponsUpgradeNotification();
    // Repeated after the gun carousel is filled, because the weapon price is judged by the index
    // selected there.
    UpdatePriceLooks();
    // The handler looks the view up when the message arrives and does not keep Enter's raw
    // pointer, so a back press without a view does nothing.
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "asked whether to quit",
                       [this] { QuitConfirmBehaviour::Open(*this); });
    });
}

// The tween is stopped first because it turns a transform inside the view that is unloaded next.
// Clearing the members afterwards makes the methods that test _view or _data return early.
void UpgradeScreenBehaviour::Exit() {
    KillNewGunTween();
    if (UI::UpgradeView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view = {};
    _data.reset();
    _config.reset();
    _creation.reset();
}

// A missing button is skipped, so a view without that control can still be used.
void UpgradeScreenBehaviour::BindButton(engine::ui::Button* button,
                                        void (UpgradeScreenBehaviour::*handler)()) {
    if (button)
        AddListener(button->onClick, [this, handler] { (this->*handler)(); });
}

// The press is heard by the button component on the image's object. When there is none, BindButton
// receives null and binds nothing.
void UpgradeScreenBehaviour::BindImageButton(engine::ui::Image* image,
                                             void (UpgradeScreenBehaviour::*handler)()) {
    if (image)
        BindButton(image->GetComponent<engine::ui::Button>(), handler);
}

void UpgradeScreenBehaviour::BindToggle(engine::ui::Toggle* toggle,
                                        void (UpgradeScreenBehaviour::*handler)(bool)) {
    if (toggle)
        AddListener(toggle->onValueChanged, [this, handler](bool on) { (this->*handler)(on); });
}

// Searches the behaviours registered with the state machine for this state and compares their type
// names. Without a machine, or without a list for the state, the screen counts as absent.
bool UpgradeScreenBehaviour::HasScreen(MainMachineState state, std::string_view behaviour) const {
    if (!emsm)
        return false;
    const auto* list = emsm->StateBehaviors(static_cast<int>(state));
    if (!list)
        return false;
    return std::any_of(list->begin(), list->end(),
                       [&](const auto& type) { return type.Name() == behaviour; });
}

// Despite its name, `otherwise` is a further condition and not an alternative: the button shows
// only if it is true and the screen is registered as well.
void UpgradeScreenBehaviour::ShowIfScreen(engine::ui::Button* button, MainMachineState state,
                                          std::string_view behaviour, bool otherwise) {
    Show(button, otherwise && HasScreen(state, behaviour));
}

void UpgradeScreenBehaviour::GoToStore() {
    // Until the coin store exists a purchase without the coins does nothing.
    if (HasScreen(MainMachineState::PURCHASE_COINS, "PurchaseScreenBehaviour"))
        ChangeState(MainMachineState::PURCHASE_COINS);
}

bool UpgradeScreenBehaviour::StartUpgradeTutorial() {
    // Only a visit the tutorial will guide skips the day check: a player who cannot afford
    // the upgrade yet still has the streak counted.
    if (UpgradeTutorialBehaviour::WhatToGuide(*_config, Progress()) ==
        UpgradeTutorialBehaviour::Guide::None)
        return false;
    AddBehavior<UpgradeTutorialBehaviour>();
    return true;
}

void UpgradeScreenBehaviour::DayCheck() {
    if (!CountNewDay(Progress(), WallClock::Of(*this).Now()))
        return;
    // CountNewDay has already changed the progress, so it is saved before the rewards open;
    // quitting while they are on display does not lose the counted day.
    Save();
    AddFloatingBehavior<DailyRewardsBehaviour>();
}

void UpgradeScreenBehaviour::Save() {
    if (_data)
        Model::SaveFile::PersistentData::Save(*_data);
}

// Without a view, a sound or a sound manager in the scene it does nothing, so a screen lacking
// audio behaves the same otherwise.
void UpgradeScreenBehaviour::PlaySfx(const UI::UpgradeView::Sound& sound) {
    UI::UpgradeView* view = _view.Get();
    if (!view || !sound)
        return;
    if (Util::SfxManager* sfx = Util::SfxManager::Instance(view->GetScene()))
        sfx->Play(sound.get());
}

// ---- controls

void UpgradeScreenBehaviour::Play() {
    UI::CharacterCarousel* characters = _view ? _view->CharacterCarousel.Get() : nullptr;
    // Starting with the emergency character selected overrides whichever mode the toggles chose.
    // The moment is kept in real time since startup, which game pauses do not stop.
    if (characters && _emergencyCharacterIndex == characters->SelectedCharacterIndex()) {
        g_lastEmergencyTime = _view->GetScene().GetTime().RealtimeSinceStartup();
        Progress().currentGameMode = GameMode::Emergency;
    }
    // Announced before the state changes, while this screen is still the current one for whoever
    // listens.
    _events->CallPlayNextStage();
    ChangeState(MainMachineState::TITLE);
}

// Bound to the coins button and to the orbs button, so both lead to the same store.
void UpgradeScreenBehaviour::BuyCoins() {
    GoToStore();
}
// Settings, roulette and leaderboards change state without looking for the screen, because Enter
// has hidden their buttons when it is not registered.
void UpgradeScreenBehaviour::Settings() {
    ChangeState(MainMachineState::SETTINGS);
}
void UpgradeScreenBehaviour::GotoRoulette() {
    ChangeState(MainMachineState::BOOSTERS);
}
void UpgradeScreenBehaviour::OnPressLeaderboards() {
    ChangeState(MainMachineState::LEADERBOARDS);
}

// Upgrades the gun standing in the carousel, which need not be progress.selectedGunId: a locked
// gun can be looked at without being stored as the selection.
void UpgradeScreenBehaviour::BuyWeaponUpgrade() {
    UI::GunCarousel* guns = _view ? _view->GunCarousel.Get() : nullptr;
    if (!guns)
        return;
    const int index = guns->SelectedGunIndex();
    const UpgradeResult result =
        Model::Gameplay::TryUpgradeWeapon(_config.get(), Progress(), index);
    // A lack of coins shows the message, tries the store and then leaves at the next test, so
    // nothing is saved or announced.
    if (result == UpgradeResult::NeedsCoins) {
        SayNotEnoughCoins(_view->BuyWeaponUpgradeButton.Get());
        GoToStore();
    }
    if (result != UpgradeResult::Done)
        return;
    // Only a Done result gets this far, so the index is one that TryUpgradeWeapon has accepted.
    const auto& gun = *_config->Guns[static_cast<std::size_t>(index)];
    Save();
    UpdateWeaponInfo(gun, guns->SelectedGun());
    UpdateCoinsInfo();
    UpdateWeaponsUpgradeNotification();
    PlaySfx(_view->UpgradeWeaponSfx);
    // The level is read after the purchase, so analytics receives the new one.
    Util::Analytics::IngamePurchase("upgrade", gun.name,
                                    Progress().GetWeaponProgress(gun.name).powerLevel);
    _events->CallWeaponUpgraded();
}

void UpgradeScreenBehaviour::BuyWallUpgrade() {
    auto& progress = Progress();
    const UpgradeResult result = Model::Gameplay::TryUpgradeWall(_config.get(), progress);
    if (result == UpgradeResult::NeedsCoins) {
        SayNotEnoughCoins(_view ? _view->BuyWallUpgradeButton.Get() : nullptr);
        GoToStore();
    }
    if (result != UpgradeResult::Done)
        return;
    Save();
    UpdateWallInfo();
    // Wall and bullets are paid from the same coins, so buying one can change whether the other is
    // still within reach; both panels are redrawn after either purchase.
    UpdateBulletsInfo();
    UpdateCoinsInfo();
    // This test protects the read of the sound through _view; PlaySfx checks the view only after
    // its argument has been evaluated.
    if (_view)
        PlaySfx(_view->UpgradeWallSfx);
    Util::Analytics::IngamePurchase("upgrade", "wall", progress.wallLevel);
    _events->CallWallUpgraded();
}

void UpgradeScreenBehaviour::BuyBulletsUpgrade() {
    auto& progress = Progress();
    const UpgradeResult result = Model::Gameplay::TryUpgradeBullets(_config.get(), progress);
    if (result == UpgradeResult::NeedsCoins) {
        SayNotEnoughCoins(_view ? _view->BulletsBuyUpgradeButton.Get() : nullptr);
        GoToStore();
    }
    if (result != UpgradeResult::Done)
        return;
    Save();
    UpdateWallInfo();
    UpdateCoinsInfo();
    UpdateBulletsInfo();
    if (_view)
        PlaySfx(_view->UpgradeBulletSfx);
    Util::Analytics::IngamePurchase("upgrade", "bullets", progress.bulletsLevel);
    // Bullets have no event of their own. The purchase is announced as a wall upgrade, and
    // listeners cannot tell the two apart.
    _events->CallWallUpgraded();
}

// The four arrow handlers ask for the neighbouring index without testing the range. The selection
// handlers hide the arrow at each end, which keeps a press from asking for an index outside the
// list.
void UpgradeScreenBehaviour::MoveCharacterCarouselLeft() {
    if (UI::CharacterCarousel* c = _view ? _view->CharacterCarousel.Get() : nullptr)
        c->SetSelectedCharacterIndex(c->SelectedCharacterIndex() - 1);
}
void UpgradeScreenBehaviour::MoveCharacterCarouselRight() {
    if (UI::CharacterCarousel* c = _view ? _view->CharacterCarousel.Get() : nullptr)
        c->SetSelectedCharacterIndex(c->SelectedCharacterIndex() + 1);
}
void UpgradeScreenBehaviour::MoveGunCarouselLeft() {
    if (UI::GunCarousel* g = _view ? _view->GunCarousel.Get() : nullptr)
        g->SetSelectedGunIndex(g->SelectedGunIndex() - 1);
}
void UpgradeScreenBehaviour::MoveGunCarouselRight() {
    if (UI::GunCarousel* g = _view ? _view->GunCarousel.Get() : nullptr)
        g->SetSelectedGunIndex(g->SelectedGunIndex() + 1);
}

// The three mode handlers react only to being switched on. When the choice moves to another
// toggle, the one going off must not write its own mode over the new one.
void UpgradeScreenBehaviour::onToggleGameModeRegular(bool on) {
    if (!on)
        return;
    Progress().currentGameMode = GameMode::Regular;
    LayoutPlayButton();
}
void UpgradeScreenBehaviour::onToggleGameModeEndless(bool on) {
    if (!on)
        return;
    Progress().currentGameMode = GameMode::Endless;
    LayoutPlayButton();
}
void UpgradeScreenBehaviour::onToggleGameModeChallenges(bool on) {
    if (!on)
        return;
    Progress().currentGameMode = GameMode::Challenge;
    LayoutPlayButton();
}

// ---- carousels

void UpgradeScreenBehaviour::FillCharacterCarousel(const std::string& selectedCharacterId) {
    std::vector<UI::CharacterCarousel::UICharacterData> entries;
    for (const auto& character : _config->Characters) {
        // The selection handlers use a carousel position as an index into _config->Characters. The
        // two agree as long as no character ahead of that position is left out here.
        if (!character || !Progress().GetCharacterProgress(character->name).Unlocked)
            continue;
        entries.push_back({character->name, character->uiTemplate, true});
    }
    _view->CharacterCarousel->InitializeCharacters(entries, selectedCharacterId);
}

// Locked guns are listed as well, so a carousel position is also an index into _config->Guns. The
// level is shown counted from one: powerLevel 0 appears as 1.
void UpgradeScreenBehaviour::FillGunCarousel(const std::string& selectedGunId) {
    std::vector<UI::GunCarousel::UIGunData> entries;
    for (const auto& gun : _config->Guns) {
        const auto& weapon = Progress().GetWeaponProgress(gun->name);
        entries.push_back({gun->name, gun->uiTemplate, weapon.Unlocked, weapon.powerLevel + 1});
    }
    _view->GunCarousel->InitializeGuns(entries, selectedGunId);
}

// Stores the character, restarts its animation and swaps the background only when the id differs
// from the stored one. The arrows, emergency layout, description and sound are refreshed even for
// the same character, so the screen is also laid out when the stored choice is selected again.
void UpgradeScreenBehaviour::OnChangedSelectedCharacter() {
    UI::UpgradeView* view = _view.Get();
    UI::CharacterCarousel* carousel = view ? view->CharacterCarousel.Get() : nullptr;
    if (!carousel)
        return;
    const int i = carousel->SelectedCharacterIndex();
    if (i < 0 || i >= static_cast<int>(_config->Characters.size()))
        return;
    const auto& character = _config->Characters[static_cast<std::size_t>(i)];
    auto& progress = Progress();
    if (character->name != progress.selectedCharacterId.value_or("")) {
        progress.selectedCharacterId = character->name;
        if (UI::UICharacter* figure = carousel->SelectedCharacter())
            if (engine::Animator* animator = figure->Animator.Get())
                animator->Play("ChangeGun", 0, 0.0f);
        // Without a background or an image cache the previous picture stays; the selection itself
        // has already been stored.
        if (engine::SpriteRenderer* background = _creation->GameBackground.Get())
            if (engine::ImageCache* images = engine::RenderSystem::Of(view->GetScene()).Images())
                background->sprite = images->GetSprite("art/" + character->menuBackground + ".svg");
    }
    // The last position comes from the carousel's own entries. With three of them, index 0 hides
    // the left arrow, index 1 shows both and index 2 hides the right one.
    const int count = static_cast<int>(carousel->Characters().size());
    Show(view->PrevCharacterImage.Get(), i > 0);
    Show(view->NextCharacterImage.Get(), i < count - 1);
    LayoutEmergencyCharacter();
    ShowCentredCharacterInfo();
    PlaySfx(view->ChangeCharacterSfx);
}

// Follows the centred character, which has its own event and may differ from the selected one. It
// only changes texts and leaves the stored selection alone.
void UpgradeScreenBehaviour::ShowCentredCharacterInfo() {
    UI::CharacterCarousel* carousel = _view ? _view->CharacterCarousel.Get() : nullptr;
    if (!carousel)
        return;
    // The carousel lists the configured characters in order (all are unlocked).
    const int i = carousel->CentredCharacterIndex();
    if (i >= 0 && i < static_cast<int>(_config->Characters.size()))
        UpdateCharacterInfo(*_config->Characters[static_cast<std::size_t>(i)]);
}

// An unlocked character gets its description and, until it has been used, the effect for new ones.
// A locked one gets the stage that unlocks it instead. The view is dereferenced directly, so
// callers must hold a loaded one.
void UpgradeScreenBehaviour::UpdateCharacterInfo(const Model::Gameplay::Character& character) {
    UI::UpgradeView& view = *_view.Get();
    SetText(view.CharacterName.Get(), Loc().Translate(character.localizableName));
    const auto& state = Progress().GetCharacterProgress(character.name);
    if (state.Unlocked) {
        Show(view.CharacterUnlocksAtStageText.Get(), false);
        SetText(view.CharacterDescription.Get(), Loc().Translate(character.localizableDescription));
        Show(view.NewCharacterFX.Get(), !state.HasBeenUsed);
        if (!state.HasBeenUsed && view.NewCharacterFX)
            engine::tween::PunchScale(view.NewCharacterFX->GetTransform(), {0.2f, 0.2f, 0}, 0.5f);
        return;
    }
    // Finds the first reward carrying the character's name and shows its position counted from
    // one: a match at index 4 is displayed as 5.
    int p = -1;
    if (_config->Rewards) {
        const auto& all = _config->Rewards->AllRewards();
        for (std::size_t k = 0; k < all.size(); ++k)
            if (all[k] && all[k]->name == character.name) {
                p = static_cast<int>(k);
                break;
            }
    }
    Show(view.CharacterUnlocksAtStageText.Get(), true);
    SetText(view.CharacterUnlocksAtStageText.Get(),
            Loc().FormatTerm("upgrade_screen_gun_unlock_info", p + 1));
    // Emptied so that the text of the character shown before does not stay under a locked one.
    SetText(view.CharacterDescription.Get(), "");
}

// A locked gun can be viewed but is not stored, so selectedGunId keeps the last unlocked choice
// and the characters go on holding that weapon while the panel describes the locked one.
void UpgradeScreenBehaviour::OnChangedSelectedGun() {
    UI::UpgradeView* view = _view.Get();
    UI::GunCarousel* carousel = view ? view->GunCarousel.Get() : nullptr;
    if (!carousel)
        return;
    const int i = carousel->SelectedGunIndex();
    if (i < 0 || i >= static_cast<int>(_config->Guns.size()))
        return;
    const auto& gun = _config->Guns[static_cast<std::size_t>(i)];
    auto& progress = Progress();
    if (gun->name != progress.selectedGunId.value_or("") &&
        progress.GetWeaponProgress(gun->name).Unlocked)
        progress.selectedGunId = gun->name;
    Show(view->PrevWeaponImage.Get(), i > 0);
    Show(view->NextWeaponImage.Get(), i < static_cast<int>(_config->Guns.size()) - 1);
    // The running tween turns the figure of a gun shown earlier. It has to end before
    // UpdateWeaponInfo, which may start another and overwrite the only handle to it.
    KillNewGunTween();
    UpdateWeaponInfo(*gun, carousel->SelectedGun());
    PlaySfx(view->ChangeWeaponSfx);
    UpdateCharacterWeapon();
}

// Fills the panel for one gun. A locked gun gets its name, its level and the unlock information,
// then the method returns; an unlocked one gets shots, power, price and description, and wobbles
// until it has been used.
void UpgradeScreenBehaviour::UpdateWeaponInfo(const Model::Gameplay::Gun& gun, UI::UIGun* figure) {
    UI::UpgradeView& view = *_view.Get();
    const auto& weapon = Progress().GetWeaponProgress(gun.name);
    SetText(view.WeaponName.Get(), Loc().Translate(gun.localizableName));
    UI::ShowWeaponLevel(figure, weapon.powerLevel + 1);
    if (!weapon.Unlocked) {
        Show(view.TotalShotsInfo.Get(), false);
        UI::ShowLockedWeaponInfo(view, *_config, gun);
        return;
    }
    const int shots = gun.GetShots(weapon.extraShots);
    const int power = gun.GetAttackPower(weapon.powerLevel, weapon.extraShots);
    // The gain is the power at the next level minus the power now, with the same extra shots: 30
    // now and 36 next shows a gain of 6.
    const int gain = gun.GetAttackPower(weapon.powerLevel + 1, weapon.extraShots) - power;
    SetText(view.TotalShotsInfo.Get(), Loc().FormatTerm("upgrade_screen_total_shots", shots));
    SetText(view.WeaponPowerInfo.Get(),
            Loc().FormatTerm("upgrade_screen_gun_power", power, std::string(kGainColorOpen), gain,
                             std::string(kGainColorClose)));
    SetText(view.WeaponUpgradeCost.Get(),
            std::to_string(Model::Gameplay::WeaponUpgradeCost(gun, weapon)));
    // Besides the purchase itself, switching guns changes which price is on the button, so its
    // colours are worked out again although the coins may be the same.
    UpdatePriceLooks();
    Show(view.WeaponPowerInfo.Get(), true);
    Show(view.TotalShotsInfo.Get(), true);
    Show(view.WeaponUpgradeTitle.Get(), true);
    Show(view.BuyWeaponUpgradeButton.Get(), true);
    Show(view.UnlocksAtStageText.Get(), false);
    SetText(view.WeaponDescription.Get(), Loc().Translate(gun.localizableDescription));
    // A gun already used needs no attention drawn to it, and without a figure there is nothing to
    // wobble.
    if (weapon.HasBeenUsed || !figure) {
        Show(view.NewWeaponFX.Get(), false);
        return;
    }
    Show(view.NewWeaponFX.Get(), true);
    if (view.NewWeaponFX)
        engine::tween::PunchScale(view.NewWeaponFX->GetTransform(), {0.2f, 0.2f, 0}, 0.5f);
    if (engine::SceneObject* holder = figure->gunContainer.Get()) {
        engine::Transform& t = holder->GetTransform();
        engine::tween::LocalRotate(t, {0, 0, -kWobbleDegrees}, kWobbleFirstSeconds)
            .SetEase(engine::Ease::InOutQuad);
        // The delay equals the length of the first turn, so the swing starts from the tilted side
        // and then goes back and forth without end. Only this tween is kept, since the first one
        // finishes by itself.
        _newGunTween = engine::tween::LocalRotate(t, {0, 0, kWobbleDegrees}, kWobbleSeconds);
        _newGunTween.SetDelay(kWobbleFirstSeconds)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Can be called when no tween was ever started. The handle is reset in either case, so a second
// call finds nothing to kill.
void UpgradeScreenBehaviour::KillNewGunTween() {
    if (_newGunTween.IsActive())
        _newGunTween.Kill();
    _newGunTween = {};
}

// Puts the stored gun into the hands of the figures in the whole carousel, not just the selected
// one, so that moving to another character shows the same weapon. If the gun is not found, the
// figures keep their sprites.
void UpgradeScreenBehaviour::UpdateCharacterWeapon() {
    UI::UpgradeView* view = _view.Get();
    UI::CharacterCarousel* carousel = view ? view->CharacterCarousel.Get() : nullptr;
    if (!carousel)
        return;
    auto gun = FindGun(*_config, Progress().selectedGunId.value_or(""));
    engine::ImageCache* images = engine::RenderSystem::Of(view->GetScene()).Images();
    for (const auto& handle : carousel->Characters()) {
        UI::UICharacter* figure = handle.Get();
        if (!figure || !figure->Weapon || !gun)
            continue;
        if (images)
            figure->Weapon->sprite = images->GetSprite("art/" + gun->characterSprite + ".svg");
    }
}

void UpgradeScreenBehaviour::UpdateCoinsInfo() {
    SetText(_view->CoinsText.Get(), std::to_string(Progress().Coins.Value()));
}

void UpgradeScreenBehaviour::UpdateOrbsInfo() {
    SetText(_view->OrbsText.Get(), std::to_string(Progress().Orbs.Value()));
}

// This check and the two below pass the question on to the model, so the markers and price colours
// follow its rules and the screen keeps no copy of them.
bool UpgradeScreenBehaviour::CanUpgradeWall() const {
    return Model::Gameplay::CanUpgradeWall(_config.get(), Progress());
}

bool UpgradeScreenBehaviour::CanUpgradeBullets() const {
    return Model::Gameplay::CanUpgradeBullets(_config.get(), Progress());
}

bool UpgradeScreenBehaviour::CanUpgradeWeapon(int i) const {
    return Model::Gameplay::CanUpgradeWeapon(_config.get(), Progress(), i);
}

void UpgradeScreenBehaviour::UpdateWallInfo() {
    UI::UpgradeView& view = *_view.Get();
    const int level = Progress().wallLevel;
    // The marker is refreshed only here. The coins observer set up in Enter recolours prices but
    // does not touch it, so code that spends coins has to call this method itself.
    Show(view.UpgradeWallIndicator.Get(), CanUpgradeWall());
    SetText(view.WallPower.Get(),
            Loc().FormatTerm("upgrade_screen_health_power", _config->Wall->GetHitPoints(level)));
    SetText(view.WallUpgradeCost.Get(),
            std::to_string(Model::Gameplay::WallUpgradeCost(*_config->Wall, Progress())));
}

void UpgradeScreenBehaviour::UpdateBulletsInfo() {
    UI::UpgradeView& view = *_view.Get();
    const auto& progress = Progress();
    Show(view.UpgradeBulletsIndicator.Get(), CanUpgradeBullets());
    // The button depends on the upgrades available, not on the coins. With 0 available it cannot
    // be pressed; with 1 available and too few coins it still can, and answers with the message.
    if (engine::ui::Button* button = view.BulletsBuyUpgradeButton.Get())
        button->SetInteractable(progress.availableBulletUpgrades > 0);
    SetText(view.BulletsPower.Get(),
            Loc().FormatTerm("upgrade_screen_health_power", progress.bulletsLevel));
    SetText(view.BulletsUpgradeCost.Get(),
            std::to_string(Model::Gameplay::BulletsUpgradeCost(*_config, progress)));
}

// Also runs from the coins observer, whenever the balance changes, so it tests the view and the
// configuration itself and does not rely on the caller.
void UpgradeScreenBehaviour::UpdatePriceLooks() {
    UI::UpgradeView* view = _view.Get();
    if (!view || !_config)
        return;
    if (UI::GunCarousel* guns = view->GunCarousel.Get())
        UI::ShowPriceAffordable(view->BuyWeaponUpgradeButton.Get(), view->WeaponUpgradeCost.Get(),
                                CanUpgradeWeapon(guns->SelectedGunIndex()));
    UI::ShowPriceAffordable(view->BuyWallUpgradeButton.Get(), view->WallUpgradeCost.Get(),
                            CanUpgradeWall());
    // The bullets price alone: a spent bullets upgrade greys the button by itself.
    const auto& progress = Progress();
    // A balance equal to the price is enough: 100 coins cover a price of 100.
    UI::ShowPriceAffordable(
        view->BulletsBuyUpgradeButton.Get(), view->BulletsUpgradeCost.Get(),
        progress.Coins.Value() >= Model::Gameplay::BulletsUpgradeCost(*_config, progress));
}

void UpgradeScreenBehaviour::SayNotEnoughCoins(engine::ui::Button* pressed) {
    // The UI:: prefix is required. Inside the class the plain name finds this member, which takes
    // one argument and hides the free function that takes two.
    if (UI::UpgradeView* view = _view.Get())
        UI::SayNotEnoughCoins(view->NotEnoughCoinsToast.Get(), pressed);
}

void UpgradeScreenBehaviour::UpdateWeaponsUpgradeNotification() {
    if (_view)
        UI::ShowWeaponUpgradeMarkers(_view->GunCarousel.Get(), _config.get(), Progress());
}

// ---- modes

void UpgradeScreenBehaviour::LayoutGameModes() {
    UI::UpgradeView& view = *_view.Get();
    UI::CharacterCarousel* carousel = view.CharacterCarousel.Get();
    const int s = carousel ? carousel->SelectedCharacterIndex() : -1;
    // While the emergency character is selected, the regular, endless and challenges toggles are
    // all hidden, whatever the stage.
    const bool notEmergency = _emergencyCharacterIndex != s;
    const int stage = Progress().currentStage;
    Show(view.GameModeRegularToggle.Get(), notEmergency);
    // The comparison is strict, unlike the one for the roulette: with the setting at 5 the mode is
    // still hidden at stage 5 and appears at stage 6.
    const bool endless =
        notEmergency && _config->EndlessModeConfig.AvailableAfterStage.Value() < stage;
    const bool challenges =
        notEmergency && _config->ChallengesModeConfig.AvailableAfterStage.Value() < stage;
    Show(view.GameModeEndlessToggle.Get(), endless);
    Show(view.GameModeChallengesToggle.Get(), challenges);
    // With neither extra mode on offer there is nothing to choose between, so the panel goes as
    // well.
    if (!endless && !challenges)
        Show(view.GameModesPanel.Get(), false);
}

void UpgradeScreenBehaviour::LayoutPlayButton() {
    UI::UpgradeView& view = *_view.Get();
    UI::CharacterCarousel* carousel = view.CharacterCarousel.Get();
    const auto& progress = Progress();
    // The emergency label is chosen by the selected character and not by the stored mode, which
    // becomes Emergency only when Play is pressed.
    if (carousel && _emergencyCharacterIndex == carousel->SelectedCharacterIndex()) {
        Show(view.GameModesPanel.Get(), false);
        SetText(view.StageText.Get(), Loc().Translate("upgrade_screen_emergency"));
        return;
    }
    switch (EffectiveGameMode(progress.currentGameMode)) {
        case GameMode::Challenge:
            SetText(view.StageText.Get(),
                    Loc().FormatTerm("upgrade_screen_challenge", progress.maxChallengeStage));
            break;
        case GameMode::Endless:
            SetText(view.StageText.Get(), Loc().Translate("upgrade_screen_endless"));
            break;
        case GameMode::Regular:
            SetText(view.StageText.Get(), Loc().FormatTerm("upgrade_screen_next_stage_format",
                                                           progress.currentStage + 1));
            break;
        // That label is written by the branch above, so the text is left alone here.
        case GameMode::Emergency:
            break;
    }
}

// Points the player to the emergency character, with -1 meaning there is none. For index 2,
// selecting 0 shows the right marker, 2 the overlay and 4 the left marker. The mode and play
// button layouts run last because they depend on the same selection.
void UpgradeScreenBehaviour::LayoutEmergencyCharacter() {
    UI::UpgradeView& view = *_view.Get();
    UI::CharacterCarousel* carousel = view.CharacterCarousel.Get();
    const int s = carousel ? carousel->SelectedCharacterIndex() : -1;
    const int e = _emergencyCharacterIndex;
    if (e == -1) {
        Show(view.EmergencyOverlay.Get(), false);
        Show(view.EmergencyLeft.Get(), false);
        Show(view.EmergencyRight.Get(), false);
    } else {
        Show(view.EmergencyOverlay.Get(), e == s);
        Show(view.EmergencyLeft.Get(), e < s);
        Show(view.EmergencyRight.Get(), e > s);
    }
    Show(view.GameModeEmergencyText.Get(), e == s);
    LayoutGameModes();
    LayoutPlayButton();
}

}  // namespace Ombrel::Controllers::MainMachine
