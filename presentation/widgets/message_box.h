// message_box.h -- the popup kit's modal message: a text and its buttons over a
// dimmed screen. Pressing a button closes the box, then reports the button's index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {
class Scene;
}

namespace PopupKit {

enum class Look { Android, Ios };
enum class Theme { Dark, Light };

struct MessageBoxButton {
    std::string term;  // localisation term; the text shows when it has no translation
    std::string text;
};

class MessageBox final : public engine::Component {
public:
    static constexpr int kSortingOrder = 2000;  // above adverts and screens

    static MessageBox& Show(engine::Scene& scene, const std::string& term, const std::string& text,
                            std::vector<MessageBoxButton> buttons, Look look, Theme theme,
                            std::function<void(int)> onButton);

    engine::Handle<engine::ui::Text> message;
    std::vector<engine::Handle<engine::ui::Button>> buttons;

    // As a tap on button `index` would.
    void Press(int index);

private:
    std::function<void(int)> _onButton;
    std::vector<std::shared_ptr<engine::ui::UiEvent<>::Connection>> _clicks;
    bool _closed = false;
};

}  // namespace PopupKit
