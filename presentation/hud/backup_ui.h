// backup_ui.h -- one backup slot of the HUD: the round button that calls the backup and the
// payment panel above it (orbs, an advert, or the tutorial's free use). The backups behaviour
// drives it; BuildBackupUI makes one on a slot's button.
#pragma once

#include <string>

#include "engine/render/image_cache.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Ombrel::UI {

class BackupUI final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.BackupUI";

    engine::Handle<engine::ui::Button> CallBackupButton;  // raises onPointerDown on the press
    engine::Handle<engine::SceneObject> BackupPanel;
    engine::Handle<engine::ui::Button> AdButton;
    engine::Handle<engine::ui::Button> OrbButton;
    engine::Handle<engine::ui::Button> FreeButton;
    engine::Handle<engine::ui::Button> CloseButton;
    engine::Handle<engine::ui::Text> OrbsCost;
    engine::Handle<engine::ui::Image> Icon;       // the powerup's picture on the button
    engine::Handle<engine::ui::Image> PanelIcon;  // and on the panel
    // The scene render system's cache (it outlives every component); null headless.
    engine::ImageCache* images = nullptr;

    // The powerup's art on the button and the panel.
    void ShowPowerup(const std::string& art);
    const std::string& PowerupArt() const { return _art; }

private:
    std::string _art;
};

// Builds the panel over `slot` (an object with a round Button and an "Icon" child).
BackupUI& BuildBackupUI(engine::SceneObject& slot);

}  // namespace Ombrel::UI
