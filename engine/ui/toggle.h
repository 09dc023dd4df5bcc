// toggle.h -- an on/off switch whose check graphic shows its state; toggles in a
// ToggleGroup are exclusive (turning one on turns the others off).
#pragma once

#include <vector>

#include "engine/scene/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Handle<Graphic> graphic;  // shown while on
    UiEvent<bool> onValueChanged;

    void Awake() override;
    void OnDestroy() override;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const;

    void OnPointerClick(PointerEventData& data) override;

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool _isOn = false;
    Handle<ToggleGroup> _group;
};

class ToggleGroup final : public Component {
public:
    // Whether clicking the toggle that is on may turn it off (leaving none on).
    bool allowSwitchOff = false;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    // Turns every other toggle off (with notification).
    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff();

private:
    std::vector<Handle<Toggle>> _toggles;
};

}  // namespace engine::ui
