// gun_cell.h -- the cell layout of a gun for view templates; nothing reads it.
#pragma once

#include "engine/scene/clone_map.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Ombrel::UI {

class GunCell final : public engine::Component {
public:
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Text> gunLevel;
    engine::Handle<engine::SceneObject> canUpgradeIcon;

    void OnCloned(const engine::CloneMap& map) override {
        icon = map.Remap(icon);
        gunLevel = map.Remap(gunLevel);
        canUpgradeIcon = map.Remap(canUpgradeIcon);
    }
};

}  // namespace Ombrel::UI
