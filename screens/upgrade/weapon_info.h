// weapon_info.h -- the weapon panel pieces the upgrade and weapon screens both show.
#pragma once

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/gun.h"
#include "model/progress/game_progress.h"
#include "screens/upgrade/upgrade_view.h"

namespace Ombrel::UI {

inline void SetTextIfAny(engine::ui::Text* text, const std::string& value) {
    if (text)
        text->SetText(value);
}

inline void ShowIfAny(engine::SceneObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

template <class C>
void ShowIfAny(C* component, bool shown) {
    if (component)
        component->GetObject().SetActive(shown);
}

// The level on a gun figure's badge (its power level plus 1), shown at once.
void ShowWeaponLevel(UIGun* figure, int level);

// A locked gun: no power, no upgrade, and the stage whose reward unlocks it.
void ShowLockedWeaponInfo(UpgradeView& view, const Model::GameConfig& config,
                          const Model::Gameplay::Gun& gun);

// Every gun figure's marker shown exactly when that gun's upgrade is affordable now.
void ShowWeaponUpgradeMarkers(GunCarousel* carousel, const Model::GameConfig* config,
                              const Model::SaveFile::GameProgress& progress);

}  // namespace Ombrel::UI
