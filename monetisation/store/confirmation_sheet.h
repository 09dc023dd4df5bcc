// confirmation_sheet.h -- the embedded store's payment sheet, drawn by the game over every
// screen: the product, its price, Buy and Cancel. It stands where a platform store shows its
// own payment dialog.
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "services/purchases/payment_sheet.h"

namespace engine {
class Scene;
}

namespace Ombrel::UI {

class ConfirmationSheet final : public engine::Component {
public:
    static constexpr int kSortingOrder = 1800;  // over screens and adverts, under message boxes

    // Builds the sheet; `answer` runs once (true: Buy), also false when the sheet goes
    // unanswered.
    static ConfirmationSheet& Show(engine::Scene& scene,
                                   const Corvane::Runtime::Purchases::Product& product,
                                   std::function<void(bool)> answer);

    engine::Handle<engine::ui::Text> ProductText;
    engine::Handle<engine::ui::Text> PriceText;
    engine::Handle<engine::ui::Button> BuyButton;
    engine::Handle<engine::ui::Button> CancelButton;

    // As a tap on Buy or Cancel would (and the keyboard's Back).
    void Answer(bool buy);
    void OnDestroy() override;

private:
    std::function<void(bool)> _answer;
    engine::ui::UiEvent<>::Connection _buy;
    engine::ui::UiEvent<>::Connection _cancel;
};

// Shows the sheet in `scene` for the embedded store.
class SceneConfirmationSheet final : public Corvane::Runtime::Purchases::IPaymentSheet {
public:
    explicit SceneConfirmationSheet(engine::Scene& scene) : _scene(scene) {}
    void Show(const Corvane::Runtime::Purchases::Product& product,
              std::function<void(bool)> answer) override {
        ConfirmationSheet::Show(_scene, product, std::move(answer));
    }

private:
    engine::Scene& _scene;
};

}  // namespace Ombrel::UI
