// message_box.cpp -- the popup kit's message box.
#include "presentation/widgets/message_box.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/widgets/ui_kit.h"

namespace PopupKit {

using engine::Color;

namespace {

constexpr float kWidth = 1200.0f;
constexpr float kButtonHeight = 170.0f;

}  // namespace

// Builds the box on a screen of its own. The returned reference belongs to the scene and ends with
// the box, which Press destroys.
MessageBox& MessageBox::Show(engine::Scene& scene, const std::string& term, const std::string& text,
                             std::vector<MessageBoxButton> buttons, Look look, Theme theme,
                             std::function<void(int)> onButton) {
    Builder b(scene);
    engine::SceneObject& root = b.Screen("MessageBox", kSortingOrder);
    // Block takes raycasts by default, so the dim layer keeps taps from the screens below.
    b.Block(b.Stretched("Dim", root.GetTransform()), Color(0, 0, 0, 0.6f));
    const bool dark = theme == Theme::Dark;
    const float height = 700.0f;
    engine::SceneObject& panel =
        b.Node("Panel", root.GetTransform(), {0.5f, 0.5f}, {0, 0}, {kWidth, height});
    b.Picture(panel, dark ? "panel_dark" : "panel").preserveAspect = false;

    auto& box = root.AddComponent<MessageBox>();
    box._onButton = std::move(onButton);
    engine::SceneObject& label =
        b.Node("Message", panel.GetTransform(), {0.5f, 1.0f}, {0, -230}, {kWidth - 160, 340});
    box.message = b.Label(label, 60.0f, term, text, dark ? Color::White() : kInk);

    // Android dialogs put their actions at the right, iOS spreads them across.
    const int count = static_cast<int>(buttons.size());
    // On iOS the panel less 80 at each side is divided evenly: two buttons get (1200 - 160) / 2 =
    // 520 each.
    const float buttonWidth = look == Look::Android ? 360.0f : (kWidth - 160) / count;
    for (int i = 0; i < count; ++i) {
        // Two Android buttons are laid out from the right edge, centred at -50 and 340; two iOS
        // ones at -260 and 260.
        const float x = look == Look::Android ? kWidth / 2 - 80 - buttonWidth / 2 -
                                                    (count - 1 - i) * (buttonWidth + 30)
                                              : -kWidth / 2 + 80 + buttonWidth * (i + 0.5f);
        engine::SceneObject& o = b.Node("Button" + std::to_string(i), panel.GetTransform(),
                                        {0.5f, 0.0f}, {x, 140}, {buttonWidth, kButtonHeight});
        engine::ui::Button& button = b.Button(o, "button_blue");
        b.Label(b.Stretched("Text", o.GetTransform()), 64.0f, buttons[i].term, buttons[i].text);
        AddClickSound(button);
        box.buttons.emplace_back(button);
        // The handler holds `box` by reference, so its connection is kept in the box's own
        // _clicks.
        box._clicks.push_back(std::make_shared<engine::ui::UiEvent<>::Connection>(
            button.onClick.Connect([&box, i] { box.Press(i); })));
    }
    return box;
}

void MessageBox::Press(int index) {
    if (_closed)
        return;
    // Set before anything else, so a second tap while the box is going away reports nothing.
    _closed = true;
    // Moved to a local so that the call below no longer needs the box's member. The callback runs
    // last and may open another box.
    auto onButton = std::move(_onButton);
    engine::Destroy(&GetObject());
    if (onButton)
        onButton(index);
}

}  // namespace PopupKit
