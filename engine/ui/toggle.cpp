// toggle.cpp -- toggles and their groups.
#include "engine/ui/toggle.h"

namespace engine::ui {

// Switches a toggle on and off and keeps a group down to one that is on. Clicks and setters meet
// in Set, which stores the state, has the group turn the others off, updates the check graphic and
// then raises the event. The group holds handles to its members, so toggles join through SetGroup
// and leave when destroyed.
void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get())
        g->Unregister(*this);
}

ToggleGroup* Toggle::Group() const {
    return _group.Get();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get())
        old->Unregister(*this);
    _group = group;
    if (group != nullptr) {
        group->Register(*this);
        // A toggle that joins while on wins over the member that was on before.
        if (_isOn)
            group->NotifyToggleOn(*this);
    }
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable())
        return;
    ToggleGroup* g = _group.Get();
    // Only clicks are held back; SetIsOn(false) from code can still leave the group with none on.
    if (_isOn && g != nullptr && !g->allowSwitchOff)
        return;  // the group keeps one on
    SetIsOn(!_isOn);
}

void Toggle::Set(bool on, bool notify) {
    // No change means no event, but the graphic is still brought in line with the state.
    if (_isOn == on) {
        ShowGraphic();
        return;
    }
    // Stored before the group is told, so listeners of the toggles being turned off already see
    // this one on. Their events come before this toggle's own, and they fire even when notify is
    // false.
    _isOn = on;
    if (on) {
        if (ToggleGroup* g = _group.Get())
            g->NotifyToggleOn(*this);
    }
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(_isOn);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get())
        g->color.a = _isOn ? 1.0f : 0.0f;
}

void ToggleGroup::Register(Toggle& toggle) {
    for (auto& t : _toggles) {
        if (t.Get() == &toggle)
            return;
    }
    _toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(_toggles,
                  [&](const Handle<Toggle>& t) { return t.Get() == &toggle || !t.IsAlive(); });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
    // Works on a copy, since turning a toggle off runs listeners that may register or unregister
    // members and upset the loop.
    auto snapshot = _toggles;
    for (auto& t : snapshot) {
        Toggle* other = t.Get();
        if (other != nullptr && other != &toggle)
            other->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return FirstActiveToggle() != nullptr;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
    for (auto& t : _toggles) {
        // The earliest registered toggle wins if several are on.
        if (Toggle* toggle = t.Get(); toggle != nullptr && toggle->IsOn())
            return toggle;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    // Copied for the same reason as in NotifyToggleOn. Toggles that are already off raise no
    // event.
    auto snapshot = _toggles;
    for (auto& t : snapshot) {
        if (Toggle* toggle = t.Get())
            toggle->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine::ui
