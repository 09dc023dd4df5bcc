// input_field.cpp -- text entry.
#include "engine/ui/input_field.h"

#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so bytes are dropped until one that is not a
// continuation has gone. For C3 A9, A9 goes first and the loop carries on; C3 ends it. An empty
// string stays empty.
void PopCharacter(std::string& utf8) {
    while (!utf8.empty()) {
        unsigned char c = static_cast<unsigned char>(utf8.back());
        utf8.pop_back();
        if ((c & 0xC0) != 0x80)
            return;  // removed a whole sequence
    }
}

}  // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0) {
        std::string limited;
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            // Only bytes that start a character count, and the loop stops at the first byte of the
            // one too many, so no character is cut in half. With limit 2, "abc" stops at c.
            if ((c & 0xC0) != 0x80 && ++count > static_cast<std::size_t>(characterLimit))
                break;
            limited += text[i];
        }
        text = std::move(limited);
    }
    // Update() calls this every frame while focused; without the check, listeners would hear of
    // changes that did not happen.
    if (text == _text)
        return;
    _text = std::move(text);
    Refresh();
    onValueChanged.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button == 0 && IsInteractable())
        ActivateInputField();
}

void InputField::ActivateInputField() {
    _focused = true;
    UiSystem::Of(GetScene()).SetSelected(&GetObject());
}

void InputField::DeactivateInputField() {
    if (!_focused)
        return;
    // Cleared before the calls below, so a listener that calls back into this method returns at
    // once and onEndEdit is not raised twice.
    _focused = false;
    UiSystem& ui = UiSystem::Of(GetScene());
    // If another object has been selected meanwhile, that selection must stay.
    if (ui.Selected() == &GetObject())
        ui.SetSelected(nullptr);
    onEndEdit.Invoke(_text);
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused)
        return;
    UiSystem& ui = UiSystem::Of(GetScene());
    if (ui.Selected() != &GetObject() || !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const Input* input = ui.GetInput();
    if (input == nullptr)
        return;
    std::string edited = _text;
    for (char c : input->TypedText()) {
        if (static_cast<unsigned char>(c) >= 0x20 || (c & 0x80) != 0)
            edited += c;
    }
    if (input->KeyWentDown(Key::Backspace))
        PopCharacter(edited);
    // Stored before the Return and Escape check, so onEndEdit receives what was typed in this same
    // frame.
    SetText(edited);  // trimmed to the limit inside
    if (input->KeyWentDown(Key::Return) || input->KeyWentDown(Key::Escape))
        DeactivateInputField();
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get())
        t->SetText(_text);
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(_text.empty());
}

}  // namespace engine::ui
