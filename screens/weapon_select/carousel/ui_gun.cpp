// ui_gun.cpp -- the bobbing upgrade marker, the pistol's press log.
#include "screens/weapon_select/carousel/ui_gun.h"

#include "engine/scene/clone_map.h"
#include "engine/tween/ease.h"
#include "engine/ui_tween/ui_tweens.h"
#include "services/core/cv_main.h"

namespace Ombrel::UI {

// Starts the upgrade marker's bobbing for a gun that has one, and handles presses on the pistol. A
// press on a selected pistol sets _firing, which its Update checks on each call.
void UIGun::Start() {
    if (engine::ui::RectTransform* marker = UpgradeNotification.Get()) {
        _bob = engine::tween::AnchorPosY(*marker, kNotificationBobY, kNotificationBobSeconds);
        // Loops without end, with every second pass run backwards, so the marker returns without a
        // jump.
        _bob.SetEase(engine::Ease::InOutQuad).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// _bob is not remapped, since Start creates the tween from the marker handle.
void UIGun::OnCloned(const engine::CloneMap& map) {
    gunContainer = map.Remap(gunContainer);
    RectTransform = map.Remap(RectTransform);
    Icon = map.Remap(Icon);
    UpgradeNotification = map.Remap(UpgradeNotification);
    Level = map.Remap(Level);
}

void UIGun_Pistol::OnPointerDown(engine::ui::PointerEventData&) {
    if (!_selected)
        return;
    // The log is skipped when there is no instance, but _firing is still set.
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        services->Log().Debug("Pistol clicked");
    _firing = true;
}

void UIGun_Pistol::Update() {
    if (!_firing)
        return;
    if (auto* services = Corvane::Runtime::CvMain::Inst())
        services->Log().Debug("RAAKATAKA");
}

}  // namespace Ombrel::UI
