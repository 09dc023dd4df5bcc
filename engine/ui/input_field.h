// input_field.h -- a one-line text field: click to edit, type, Backspace deletes,
// Return or a press elsewhere ends editing. The placeholder shows while it is empty.
#pragma once

#include <string>

#include "engine/scene/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class InputField final : public Selectable, public IPointerClickHandler {
public:
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    int characterLimit = 0;  // characters (not bytes); 0 means none
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void Awake() override {
        Selectable::Awake();
        Refresh();
    }
    void Update() override;
    void OnPointerClick(PointerEventData& data) override;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

private:
    void Refresh();
    std::string _text;
    bool _focused = false;
};

}  // namespace engine::ui
