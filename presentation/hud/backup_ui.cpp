// backup_ui.cpp -- the slot's panel: a card above the button with the powerup's picture, the
// orb price, the advert and free buttons, and a close cross.
#include "presentation/hud/backup_ui.h"

#include "engine/render/render_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI {

namespace ui = engine::ui;
using engine::SceneObject;

namespace {
// Sizes of the panel and of its orb, advert and free buttons. A centred 360-wide button leaves 50
// on either side of the 460-wide panel.
constexpr float kPanelWidth = 460.0f;
constexpr float kPanelHeight = 560.0f;
constexpr float kPanelRise = 420.0f;  // from the slot's centre to the panel's
constexpr float kButtonWidth = 360.0f;
constexpr float kButtonHeight = 120.0f;
}  // namespace

// The name is stored before anything can be skipped, so PowerupArt() answers even when no picture
// is loaded, as in a headless run where `images` is null.
void BackupUI::ShowPowerup(const std::string& art) {
    _art = art;
    for (ui::Image* image : {Icon.Get(), PanelIcon.Get()}) {
        // A skipped image keeps the sprite it already had; an empty name does not clear it.
        if (!image || !images || art.empty())
            continue;
        // Each image asks for the picture at its own size, so the panel's 150 by 150 icon is not a
        // stretched copy of the button's.
        const engine::Vector2 size =
            image->GetObject().GetComponent<ui::RectTransform>()->sizeDelta;
        image->sprite = images->GetSprite("art/" + art + ".svg", static_cast<int>(size.x),
                                          static_cast<int>(size.y));
    }
}

// The slot must already carry its RectTransform, which is read without a check, and its Button and
// "Icon" child, which are looked up once here.
BackupUI& BuildBackupUI(SceneObject& slot) {
    PopupKit::Builder kit(slot.GetScene());
    auto& backup = slot.AddComponent<BackupUI>();
    backup.images = engine::RenderSystem::Of(slot.GetScene()).Images();
    backup.CallBackupButton = slot.GetComponent<ui::Button>();
    if (engine::Transform* icon = slot.GetTransform().Find("Icon"))
        backup.Icon = icon->GetObject().GetComponent<ui::Image>();

    // The panel leans toward the middle of the screen from its corner slot.
    const float lean =
        slot.GetComponent<ui::RectTransform>()->anchoredPosition.x < 0.0f ? 150.0f : -150.0f;
    // The lean keeps the panel on screen: for a slot at x 570 an upright panel would reach 570 +
    // 230 = 800, past the 1440-wide bar's edge at 720, while with -150 it ends at 650.
    SceneObject& panel = kit.Node("BackupPanel", slot.GetTransform(), {0.5f, 0.5f},
                                  {lean, kPanelRise}, {kPanelWidth, kPanelHeight});
    kit.Picture(panel, "panel_dark", true).preserveAspect = false;
    backup.BackupPanel = panel;
    SceneObject& icon =
        kit.Node("PowerupIcon", panel.GetTransform(), {0.5f, 1.0f}, {0, -110}, {150, 150});
    backup.PanelIcon = kit.Picture(icon, "");
    kit.Label(kit.Node("Title", panel.GetTransform(), {0.5f, 1.0f}, {0, -215}, {420, 60}), 44.0f,
              "ingame_backup_title", "CALL BACKUP");

    // Orb and advert buttons are stacked at 250 and 100 with a gap of 30 between them. The free
    // button sits midway at 175 and overlaps both, so it takes their place rather than joining
    // them.
    SceneObject& orb = kit.Node("OrbButton", panel.GetTransform(), {0.5f, 0.0f}, {0, 250},
                                {kButtonWidth, kButtonHeight});
    backup.OrbButton = kit.Button(orb, "button_purple", "icon_orb");
    backup.OrbsCost = kit.Label(
        kit.Node("OrbsCost", orb.GetTransform(), {0.5f, 0.5f}, {40, 4}, {220, 90}), 56.0f, "", "");
    SceneObject& ad = kit.Node("AdButton", panel.GetTransform(), {0.5f, 0.0f}, {0, 100},
                               {kButtonWidth, kButtonHeight});
    backup.AdButton = kit.Button(ad, "button_green", "icon_advert");
    kit.Label(kit.Node("Text", ad.GetTransform(), {0.5f, 0.5f}, {40, 4}, {220, 90}), 48.0f,
              "ingame_backup_watch", "WATCH");
    SceneObject& free = kit.Node("FreeButton", panel.GetTransform(), {0.5f, 0.0f}, {0, 175},
                                 {kButtonWidth, kButtonHeight});
    backup.FreeButton = kit.Button(free, "button_gold", "icon_gift");
    kit.Label(kit.Node("Text", free.GetTransform(), {0.5f, 0.5f}, {40, 4}, {220, 90}), 48.0f,
              "ingame_backup_free", "FREE");
    SceneObject& close =
        kit.Node("CloseButton", panel.GetTransform(), {1.0f, 1.0f}, {-20, -20}, {90, 90});
    backup.CloseButton = kit.Button(close, "button_round_red", "icon_close");
    // Hidden only after its children exist; the code that drives the slot opens it through
    // BackupPanel.
    panel.SetActive(false);
    return backup;
}

}  // namespace Ombrel::UI
