// weapon_select_screen_behaviour.cpp -- weapon browsing, upgrades and a random unlock.
#include "screens/weapon_select/weapon_select_screen_behaviour.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/localisation/localisation.h"
#include "engine/scene/scene.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "model/config/game/constants.h"
#include "model/gameplay/rewards/level_rewards.h"
#include "model/gameplay/saturating.h"
#include "model/gameplay/upgrades/upgrade_purchases.h"
#include "presentation/audio/sfx_manager.h"
#include "screens/upgrade/price_tag.h"
#include "screens/upgrade/upgrade_screen_behaviour.h"
#include "screens/upgrade/weapon_info.h"
#include "services/events/analytics.h"

namespace Ombrel::Controllers::MainMachine {

namespace {

// Runs the weapon screen: it fills the carousel from the configuration and the save, keeps the
// panel in step with the selected gun, and spends coins on upgrades and a random unlock. Enter
// wires the listeners; from then on a carousel change leads to OnChangedSelectedGun, which records
// the gun if it is unlocked and redraws the panel. A purchase changes the progress, saves it,
// refreshes the widgets and then raises the weapon-upgraded event. The progress lives in the save
// object, so these methods need the save that Enter fetched and Exit drops.
engine::Localisation& Loc() {
    return engine::Localisation::Shared();
}

// A null widget is skipped, so callers can pass a handle's Get() result without checking it.
void SetText(engine::ui::Text* text, const std::string& value) {
    if (text)
        text->SetText(value);
}

// Switches the component's whole scene object, so everything else on that object appears or
// disappears with it.
template <class C>
void Show(C* c, bool shown) {
    if (c)
        c->GetObject().SetActive(shown);
}
void Show(engine::SceneObject* o, bool shown) {
    if (o)
        o->SetActive(shown);
}

}  // namespace

void WeaponSelectScreenBehaviour::Enter() {
    _config = Model::Constants::Config;
    auto creation = Get<ViewCreationData>();
    _data = Get<Model::SaveFile::PersistentData>();
    _view = StateBehaviorExtensions::LoadGameView<UI::UpgradeView>(*this, *creation);
    UI::UpgradeView* view = _view.Get();
    // If one of the three is absent, Enter stops before any listener or message handler is
    // registered, so the buttons stay without effect.
    if (!view || !_config || !_data) {
        engine::Log::Error("WeaponSelectScreenBehaviour: no view, configuration or save");
        return;
    }
    Set<UI::UpgradeView>(_view);
    Set<UpgradeEvents>(_events);
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "went back to the hub", [this] { GoBack(); });
    });
    if (auto* b = view->BuyWeaponUpgradeButton.Get())
        AddListener(b->onClick, [this] { BuyWeaponUpgrade(); });
    if (auto* b = view->BuyCoinsButton.Get())
        AddListener(b->onClick, [this] { BuyCoins(); });
    auto& progress = Progress();
    if (UI::GunCarousel* guns = view->GunCarousel.Get()) {
        // Connected before InitializeGuns, so a selection change raised while the carousel is
        // being filled already reaches the panel.
        AddListener(guns->OnSelectedGunChanged, [this] { OnChangedSelectedGun(); });
        // Remembered so that GoBack can undo selections made while browsing. An unset id becomes
        // an empty string, which the comparison in OnChangedSelectedGun treats the same way.
        _previousGunId = progress.selectedGunId.value_or("");
        std::vector<UI::GunCarousel::UIGunData> entries;
        // Entries keep the order of the configured guns. OnChangedSelectedGun and BuyWeaponUpgrade
        // use the carousel index directly on that list, so filtering or sorting here would make
        // them act on the wrong gun.
        for (const auto& gun : _config->Guns) {
            const auto& weapon = progress.GetWeaponProgress(gun->name);
            // Stored power levels start at 0 and displayed ones at 1, so a stored 0 is passed as
            // 1.
            entries.push_back({gun->name, gun->uiTemplate, weapon.Unlocked, weapon.powerLevel + 1});
        }
        guns->InitializeGuns(entries, _previousGunId);
    }
    // The view exposes the arrows as images, so the button is looked up on the same object. An
    // absent image, or one without a button, simply gets no listener.
    auto arrow = [this](engine::ui::Image* image, void (WeaponSelectScreenBehaviour::*fn)()) {
        if (auto* b = image ? image->GetComponent<engine::ui::Button>() : nullptr)
            AddListener(b->onClick, [this, fn] { (this->*fn)(); });
    };
    arrow(view->PrevWeaponImage.Get(), &WeaponSelectScreenBehaviour::MoveGunCarouselLeft);
    arrow(view->NextWeaponImage.Get(), &WeaponSelectScreenBehaviour::MoveGunCarouselRight);
    UpdateCoinsInfo();
    UpdateWeaponsUpgradeNotification();
    Util::Analytics::ViewWeaponsScreen(progress.currentStage);
}

void WeaponSelectScreenBehaviour::Exit() {
    // Goes before the unload because the wobble rotates a transform that belongs to a figure in
    // the view.
    KillNewGunTween();
    if (UI::UpgradeView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view = {};
    _data.reset();
    _config.reset();
}

void WeaponSelectScreenBehaviour::OnChangedSelectedGun() {
    UI::UpgradeView* view = _view.Get();
    UI::GunCarousel* carousel = view ? view->GunCarousel.Get() : nullptr;
    if (!carousel || !_config)
        return;
    const int i = carousel->SelectedGunIndex();
    // Keeps the lookup below within the configured guns if the carousel reports no selection or an
    // index past the end.
    if (i < 0 || i >= static_cast<int>(_config->Guns.size()))
        return;
    const auto& gun = _config->Guns[static_cast<std::size_t>(i)];
    auto& progress = Progress();
    // Locked guns can be viewed but not recorded: moving from an unlocked gun to a locked one
    // changes the panel and leaves the stored id alone.
    if (gun->name != progress.selectedGunId.value_or("") &&
        progress.GetWeaponProgress(gun->name).Unlocked)
        progress.selectedGunId = gun->name;
    // With 5 guns the indexes run from 0 to 4: the previous arrow is hidden at 0 and the next
    // arrow at 4.
    Show(view->PrevWeaponImage.Get(), i > 0);
    Show(view->NextWeaponImage.Get(), i < static_cast<int>(_config->Guns.size()) - 1);
    // Must come before UpdateWeaponInfo, which may start a wobble on the new figure and overwrite
    // the only handle to the old one.
    KillNewGunTween();
    UpdateWeaponInfo(*gun, carousel->SelectedGun());
    if (view->ChangeWeaponSfx)
        if (auto* sfx = Util::SfxManager::Instance(view->GetScene()))
            sfx->Play(view->ChangeWeaponSfx.get());
}

// Needs a live view, save and configuration, since it dereferences them unchecked. A locked gun
// gets its own layout and returns early, before any price or wobble. The gun passed in should be
// the selected one, because UpdatePriceLook judges affordability by the carousel's selection and
// not by this argument.
void WeaponSelectScreenBehaviour::UpdateWeaponInfo(const Model::Gameplay::Gun& gun,
                                                   UI::UIGun* figure) {
    UI::UpgradeView& view = *_view.Get();
    const auto& progress = Progress();
    const auto& weapon = _data->gameProgress.GetWeaponProgress(gun.name);
    SetText(view.WeaponName.Get(), Loc().Translate(gun.localizableName));
    UI::ShowWeaponLevel(figure, weapon.powerLevel + 1);
    if (!weapon.Unlocked) {
        UI::ShowLockedWeaponInfo(view, *_config, gun);
        return;
    }
    // Power shown with the bullets level where the hub uses the gun's extra shots.
    const int power = gun.GetAttackPower(weapon.powerLevel, progress.bulletsLevel);
    // The gain is the difference between two levels at the same bullets level: 12 now and 15 at
    // the next level shows 12 with a gain of 3.
    const int gain = gun.GetAttackPower(weapon.powerLevel + 1, progress.bulletsLevel) - power;
    SetText(view.WeaponPowerInfo.Get(),
            Loc().FormatTerm("upgrade_screen_gun_power", power,
                             std::string(UpgradeScreenBehaviour::kGainColorOpen), gain,
                             std::string(UpgradeScreenBehaviour::kGainColorClose)));
    SetText(view.WeaponUpgradeCost.Get(),
            std::to_string(Model::Gameplay::WeaponUpgradeCost(gun, weapon)));
    UpdatePriceLook();
    // One set of widgets serves both locked and unlocked guns, so visibility is set explicitly
    // each time and does not depend on which gun was shown before.
    Show(view.WeaponPowerInfo.Get(), true);
    Show(view.WeaponUpgradeTitle.Get(), true);
    Show(view.BuyWeaponUpgradeButton.Get(), true);
    Show(view.UnlocksAtStageText.Get(), false);
    SetText(view.WeaponDescription.Get(), Loc().Translate(gun.localizableDescription));
    // The new-weapon effect is kept for guns that have never been used, and the wobble also needs
    // a figure to turn.
    if (weapon.HasBeenUsed || !figure) {
        Show(view.NewWeaponFX.Get(), false);
        return;
    }
    Show(view.NewWeaponFX.Get(), true);
    if (engine::SceneObject* holder = figure->gunContainer.Get()) {
        engine::Transform& t = holder->GetTransform();
        // The wobble has two parts: this tween leans the holder to the negative angle, and the
        // looping one waits for exactly that duration before swinging to the positive angle.
        // Changing one time without the other would make them overlap or leave a pause.
        engine::tween::LocalRotate(t, {0, 0, -UpgradeScreenBehaviour::kWobbleDegrees},
                                   UpgradeScreenBehaviour::kWobbleFirstSeconds)
            .SetEase(engine::Ease::InOutQuad);
        _newGunTween = engine::tween::LocalRotate(t, {0, 0, UpgradeScreenBehaviour::kWobbleDegrees},
                                                  UpgradeScreenBehaviour::kWobbleSeconds);
        _newGunTween.SetDelay(UpgradeScreenBehaviour::kWobbleFirstSeconds)
            .SetEase(engine::Ease::InOutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// May be called when nothing is wobbling. The handle is reset afterwards so that a finished tween
// is not kept.
void WeaponSelectScreenBehaviour::KillNewGunTween() {
    if (_newGunTween.IsActive())
        _newGunTween.Kill();
    _newGunTween = {};
}

bool WeaponSelectScreenBehaviour::CanUpgradeWeapon(int i) const {
    return Model::Gameplay::CanUpgradeWeapon(_config.get(), Progress(), i);
}

void WeaponSelectScreenBehaviour::UpdateWeaponsUpgradeNotification() {
    if (_view)
        UI::ShowWeaponUpgradeMarkers(_view->GunCarousel.Get(), _config.get(), Progress());
}

void WeaponSelectScreenBehaviour::UpdateCoinsInfo() {
    if (_view)
        SetText(_view->CoinsText.Get(), std::to_string(Progress().Coins.Value()));
    // A new balance can change whether the selected upgrade is affordable, so the price look is
    // refreshed with it.
    UpdatePriceLook();
}

void WeaponSelectScreenBehaviour::UpdatePriceLook() {
    UI::UpgradeView* view = _view.Get();
    UI::GunCarousel* guns = view ? view->GunCarousel.Get() : nullptr;
    if (guns)
        UI::ShowPriceAffordable(view->BuyWeaponUpgradeButton.Get(), view->WeaponUpgradeCost.Get(),
                                CanUpgradeWeapon(guns->SelectedGunIndex()));
}

void WeaponSelectScreenBehaviour::BuyCoins() {
    // Until the coin store exists this leads nowhere.
    const auto* list =
        emsm ? emsm->StateBehaviors(static_cast<int>(MainMachineState::PURCHASE_COINS)) : nullptr;
    bool store = false;
    // Changes state only if a behaviour with this name is registered for it. With no machine or no
    // such entry the player stays on this screen.
    if (list)
        for (const auto& type : *list)
            store = store || type.Name() == "PurchaseScreenBehaviour";
    if (store)
        ChangeState(MainMachineState::PURCHASE_COINS);
}

void WeaponSelectScreenBehaviour::BuyWeaponUpgrade() {
    UI::GunCarousel* guns = _view ? _view->GunCarousel.Get() : nullptr;
    if (!guns)
        return;
    if (!_config) {
        engine::Log::Error("WeaponSelectScreenBehaviour: no configuration; upgrade refused");
        return;
    }
    const int index = guns->SelectedGunIndex();
    auto& progress = Progress();
    // The progress is passed for modification, and only a Done result goes on to the save and
    // refresh below.
    const auto result = Model::Gameplay::TryUpgradeWeapon(_config.get(), progress, index);
    if (result == Model::Gameplay::UpgradeResult::NeedsCoins) {
        UI::SayNotEnoughCoins(_view->NotEnoughCoinsToast.Get(),
                              _view->BuyWeaponUpgradeButton.Get());
        // Runs after the toast, so the message is raised even when no store opens. The check that
        // follows then ends the method, as this result is not Done.
        BuyCoins();
    }
    if (result != Model::Gameplay::UpgradeResult::Done)
        return;
    const auto& gun = _config->Guns[static_cast<std::size_t>(index)];
    const auto& weapon = progress.GetWeaponProgress(gun->name);
    // Saved before the widgets, sound and analytics, so the purchase is already handed to storage
    // when they run.
    Model::SaveFile::PersistentData::Save(*_data);
    UpdateWeaponInfo(*gun, guns->SelectedGun());
    UpdateCoinsInfo();
    UpdateWeaponsUpgradeNotification();
    if (_view->UpgradeWeaponSfx)
        if (auto* sfx = Util::SfxManager::Instance(_view->GetScene()))
            sfx->Play(_view->UpgradeWeaponSfx.get());
    // The level is read after the upgrade and is the stored one, so it is one lower than the
    // number on the figure.
    Util::Analytics::IngamePurchase("upgrade", gun->name, weapon.powerLevel);
    _events->CallWeaponUpgraded();
}

// The index is not checked here; at the first gun OnChangedSelectedGun hides the arrow that leads
// to this method.
void WeaponSelectScreenBehaviour::MoveGunCarouselLeft() {
    if (UI::GunCarousel* g = _view ? _view->GunCarousel.Get() : nullptr)
        g->SetSelectedGunIndex(g->SelectedGunIndex() - 1);
}
void WeaponSelectScreenBehaviour::MoveGunCarouselRight() {
    if (UI::GunCarousel* g = _view ? _view->GunCarousel.Get() : nullptr)
        g->SetSelectedGunIndex(g->SelectedGunIndex() + 1);
}

// Puts back the gun that was selected on entry, dropping choices made while browsing. Upgrades and
// unlocks are kept.
void WeaponSelectScreenBehaviour::GoBack() {
    Progress().selectedGunId = _previousGunId;
    ChangeState(MainMachineState::UPGRADE);
}

// Writes nothing itself: OnChangedSelectedGun has already recorded the last unlocked gun viewed,
// and leaving without GoBack's restore is what keeps it.
void WeaponSelectScreenBehaviour::EquipWeapon() {
    ChangeState(MainMachineState::UPGRADE);
}

int WeaponSelectScreenBehaviour::GetUnlockRandomWeaponWeaponCost() const {
    if (!_config)
        return std::numeric_limits<int>::max();  // never affordable
    // The price depends on how many guns are already unlocked, so it has to be asked for before
    // the new gun is marked.
    return _config->GetUnlockRandomWeaponCost(
        static_cast<int>(Progress().GetUnlockedWeaponIds().size()));
}

void WeaponSelectScreenBehaviour::UnlockRandom() {
    if (!_config || !_data) {
        engine::Log::Error("WeaponSelectScreenBehaviour: no configuration or save; unlock refused");
        return;
    }
    const int price = GetUnlockRandomWeaponWeaponCost();
    auto& progress = Progress();
    // A balance equal to the price is enough; only a smaller one is turned away.
    if (progress.Coins.Value() < price) {
        BuyCoins();
        return;
    }
    std::vector<std::string> locked;
    // Candidates come from the progress entries and not from the configuration, so a gun without
    // an entry cannot be drawn.
    for (const auto& [id, weapon] : progress.weaponProgress)
        if (!weapon.Unlocked)
            locked.push_back(id);
    if (locked.empty())
        return;  // nothing left to unlock: the coins stay
    // Relies on Range leaving out its upper bound: with 3 locked guns the index must be 0, 1 or 2.
    // The empty case has already returned.
    const std::string& id =
        locked[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(locked.size())))];
    // The unlock, the used-up allowance and the payment are all applied before the single save
    // below, so they are written together.
    progress.GetWeaponProgress(id).Unlocked = true;
    progress.availableGunUnlocks -= 1;
    // The price is widened to 64 bits before it is negated, so the negation cannot overflow.
    progress.Coins.SetValue(
        Model::Gameplay::CurrencySum(progress.Coins.Value(), -std::int64_t{price}));
    Model::SaveFile::PersistentData::Save(*_data);
    if (UI::GunCarousel* guns = _view ? _view->GunCarousel.Get() : nullptr) {
        // The gun is enabled before it is selected. Its Unlocked flag is already true, so a change
        // event raised by the selection lets OnChangedSelectedGun record it.
        guns->EnableGun(id);
        guns->SelectGun(id);
    }
    UpdateCoinsInfo();
    UpdateWeaponsUpgradeNotification();
    if (_view && _view->UpgradeWeaponSfx)
        if (auto* sfx = Util::SfxManager::Instance(_view->GetScene()))
            sfx->Play(_view->UpgradeWeaponSfx.get());
    _events->CallWeaponUpgraded();
}

}  // namespace Ombrel::Controllers::MainMachine
