// ui_gun.h -- a weapon figure on the gun carousel, and its pistol variant.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Ombrel::UI {

// Abstract carousel figure: it carries the handles of one weapon's widgets and leaves the reaction
// to selection to a concrete figure. The pistol variant answers with a selected flag and adds a
// firing flag, which pointer release and deselection both clear. The base's constructors are
// protected, so a figure is created or copied only through a derived type.
class UIGun : public engine::Component {
public:
    static constexpr float kNotificationBobY = 140.0f;
    static constexpr float kNotificationBobSeconds = 1.0f;

    engine::Handle<engine::SceneObject> gunContainer;
    engine::Handle<engine::ui::RectTransform> RectTransform;
    engine::Handle<engine::ui::Image> Icon;
    bool Available = true;
    engine::Handle<engine::ui::RectTransform> UpgradeNotification;
    engine::Handle<engine::ui::Text> Level;

    virtual void Selected() = 0;
    virtual void Deselected() = 0;

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    UIGun() = default;
    UIGun(const UIGun&) = default;

private:
    engine::Tween _bob;
};

class UIGun_Pistol final : public UIGun,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler {
public:
    UIGun_Pistol() = default;
    UIGun_Pistol(const UIGun_Pistol&) = default;

    void Selected() override { _selected = true; }
    // Firing is cleared too, so a press still held when the figure loses selection does not leave
    // IsFiring true.
    void Deselected() override {
        _selected = false;
        _firing = false;
    }
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData&) override { _firing = false; }
    void Update() override;

    bool IsSelected() const { return _selected; }
    bool IsFiring() const { return _firing; }

private:
    bool _selected = false;
    bool _firing = false;
};

}  // namespace Ombrel::UI
