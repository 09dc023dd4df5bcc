// boosters_behaviour.cpp -- boosters in the match.
#include "screens/spin_wheel/boosters_behaviour.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "framework/app/state_behavior_extensions.h"
#include "model/config/game/constants.h"
#include "model/gameplay/rewards/boosters.h"

namespace Ombrel::Controllers::MainMachine {

// Shows the player's active timed boosters in the match and ends them when their time is up. Enter
// loads the boosters and makes one display element per booster, after which the two lists are
// paired by index and must shrink together. Expiry runs before the first ring update, so a booster
// that ran out between matches is gone at once. Without a display container there are no elements,
// but expiry still works on the save. Every later frame refreshes the rings and checks expiry
// again.
void BoostersBehaviour::Enter() {
    _data = Get<Model::SaveFile::PersistentData>();
    _view = Get<UI::PlayView>();
    _clock = WallClock::Of(*this);
    const auto config = Model::Constants::Config;
    if (!_data || !config) {
        engine::Log::Error("BoostersBehaviour: no save or configuration");
        return;
    }
    _boosters = _data->gameProgress.GetActiveBoosters(config->Boosters);
    auto* hud = _view ? _view->GameplayView.Get() : nullptr;
    auto* container = hud ? hud->BoostersContainer.Get() : nullptr;
    if (container) {
        _boosterElems = StateBehaviorExtensions::PopulateContainer<UI::BoosterUIElem>(
            *this, container->GetObject().GetTransform(), static_cast<int>(_boosters.size()));
        engine::ImageCache* images = engine::RenderSystem::Of(container->GetScene()).Images();
        for (std::size_t i = 0; i < _boosterElems.size() && i < _boosters.size(); ++i) {
            UI::BoosterUIElem* elem = _boosterElems[i].Get();
            if (!elem)
                continue;
            if (auto* icon = elem->Icon.Get(); icon && images) {
                const auto size = icon->Rect().sizeDelta;
                icon->sprite =
                    images->GetSprite("art/" + _boosters[i].Booster->BoosterIcon + ".svg",
                                      static_cast<int>(size.x), static_cast<int>(size.y));
            }
            if (auto* mask = elem->RemainingMask.Get())
                mask->fillAmount = 0.0f;
        }
    }
    CheckExpiry();
    UpdateRings();
}

void BoostersBehaviour::Update() {
    UpdateRings();
    CheckExpiry();
}

// The result grows from 0 at activation to 1 at expiry. It may pass 1 for a booster that ended
// while the game was closed, hence the clamp in UpdateRings.
float BoostersBehaviour::Fraction(const Model::SaveFile::TimedBooster& booster) const {
    return Model::Gameplay::BoosterLifecycle::ElapsedFraction(
        *booster.Booster, booster.TimeOfActivation, _clock.Now());
}

void BoostersBehaviour::UpdateRings() {
    for (std::size_t i = 0; i < _boosterElems.size() && i < _boosters.size(); ++i)
        if (UI::BoosterUIElem* elem = _boosterElems[i].Get())
            if (auto* mask = elem->RemainingMask.Get())
                mask->fillAmount = std::clamp(Fraction(_boosters[i]), 0.0f, 1.0f);
}

void BoostersBehaviour::CheckExpiry() {
    if (!_data)
        return;
    bool removed = false;
    // Runs from the back because erasing shifts only the later entries, which are already done.
    // With 0 and 2 of three expired, 2 goes first, 1 stays, then 0 goes and the survivor moves to
    // index 0.
    for (std::size_t k = _boosters.size(); k-- > 0;) {
        if (Fraction(_boosters[k]) < 1.0f)
            continue;
        if (k < _boosterElems.size()) {
            if (UI::BoosterUIElem* elem = _boosterElems[k].Get())
                elem->GetObject().SetActive(false);
            _boosterElems.erase(_boosterElems.begin() + static_cast<std::ptrdiff_t>(k));
        }
        // This reference is read through the list entry, so the effect and the record must be
        // taken out before the entry is erased.
        const auto& booster = *_boosters[k].Booster;
        booster.Unapply(*_data);
        _data->gameProgress.RemoveBooster(booster);
        _boosters.erase(_boosters.begin() + static_cast<std::ptrdiff_t>(k));
        removed = true;
    }
    // One save covers all the boosters that expired in this pass, and a frame without an expiry
    // writes nothing.
    if (removed)
        Model::SaveFile::PersistentData::Save(*_data);
}

}  // namespace Ombrel::Controllers::MainMachine
