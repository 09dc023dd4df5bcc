// confirmation_sheet.cpp -- a sheet rising from the bottom edge over a dimmed screen.
#include "monetisation/store/confirmation_sheet.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/app/view_motion.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;
namespace ui = engine::ui;

// Builds the payment sheet and reports one answer for it. Show creates the view on its own screen,
// fills in the product's title and price, stores the callback and connects the buttons. Buy,
// Cancel and the sheet's destruction all draw on the same stored callback, which is taken out
// before it is called, so the first of them decides and the later ones find it empty.
ConfirmationSheet& ConfirmationSheet::Show(engine::Scene& scene,
                                           const Corvane::Runtime::Purchases::Product& product,
                                           std::function<void(bool)> answer) {
    PopupKit::Builder b(scene);
    SceneObject& root = b.Screen("ConfirmationSheet", kSortingOrder);
    b.Block(b.Stretched("Dim", root.GetTransform()), Color{0.0f, 0.0f, 0.0f, 0.55f});
    // Anchored to the bottom edge and raised by 560, half its height of 1120, so its lower side
    // meets the edge of the screen.
    SceneObject& sheet = b.Node("Sheet", root.GetTransform(), {0.5f, 0.0f}, {0, 560}, {1440, 1120});
    b.Block(sheet, Color::FromBytes(0xf4, 0xf2, 0xf8));
    auto& view = root.AddComponent<ConfirmationSheet>();

    b.Label(b.Node("Store", sheet.GetTransform(), {0.5f, 1.0f}, {0, -90}, {1300, 90}), 52.0f,
            "store_sheet_header", "Bounce Bastion Store", PopupKit::kInk);
    b.Picture(b.Node("Icon", sheet.GetTransform(), {0.0f, 1.0f}, {170, -300}, {180, 180}),
              "icon_store");
    // Centred at 830 and 1040 wide, the title spans 310 to 1350; the icon ends at 170 + 90 = 260,
    // which leaves a gap of 50.
    ui::Text& title =
        b.Label(b.Node("Product", sheet.GetTransform(), {0.0f, 1.0f}, {830, -250}, {1040, 130}),
                72.0f, "", product.metadata.localizedTitle, PopupKit::kInk);
    title.alignment = ui::TextAnchor::MiddleLeft;
    view.ProductText = title;
    ui::Text& price = b.Label(
        b.Node("Price", sheet.GetTransform(), {0.0f, 1.0f}, {830, -360}, {1040, 110}), 80.0f, "",
        product.metadata.localizedPriceString, Color::FromBytes(0x1b, 0x7a, 0x3d));
    price.alignment = ui::TextAnchor::MiddleLeft;
    view.PriceText = price;
    b.Label(b.Node("Note", sheet.GetTransform(), {0.5f, 1.0f}, {0, -520}, {1300, 100}), 44.0f,
            "store_sheet_note", "Test store: no real money is charged.", PopupKit::kInk);

    SceneObject& buy =
        b.Node("BuyButton", sheet.GetTransform(), {0.5f, 0.0f}, {300, 230}, {560, 200});
    view.BuyButton = b.Button(buy, "button_green");
    b.Label(b.Node("Text", buy.GetTransform(), {0.5f, 0.5f}, {0, 8}, {480, 150}), 80.0f,
            "store_sheet_buy", "Buy");
    SceneObject& cancel =
        b.Node("CancelButton", sheet.GetTransform(), {0.5f, 0.0f}, {-300, 230}, {560, 200});
    view.CancelButton = b.Button(cancel, "button_grey");
    b.Label(b.Node("Text", cancel.GetTransform(), {0.5f, 0.5f}, {0, 8}, {480, 150}), 80.0f,
            "store_sheet_cancel", "Cancel");
    PopupKit::AddClickSound(*view.BuyButton.Get());
    PopupKit::AddClickSound(*view.CancelButton.Get());

    // Stored before the buttons are connected, because Answer does nothing, not even close the
    // sheet, while this is empty.
    view._answer = std::move(answer);
    view._buy = view.BuyButton->onClick.Connect([&view] { view.Answer(true); });
    view._cancel = view.CancelButton->onClick.Connect([&view] { view.Answer(false); });
    // It comes in as the designer has it; an answer takes it away at once.
    ViewMotion::Of(scene).PlayIntro(root);
    return view;
}

void ConfirmationSheet::Answer(bool buy) {
    auto answer = std::move(_answer);
    // A moved-from std::function is valid but unspecified, so it is emptied explicitly for the
    // check on a repeated call to hold.
    _answer = {};
    if (!answer)
        return;
    // _answer is already empty here, so OnDestroy does not add a false after a Buy. The callback
    // runs from the local and does not depend on the sheet.
    engine::Destroy(&GetObject());
    answer(buy);
}

// A sheet that goes without a tap, for example along with its scene, counts as Cancel.
void ConfirmationSheet::OnDestroy() {
    auto answer = std::move(_answer);
    _answer = {};
    if (answer)
        answer(false);
}

}  // namespace Ombrel::UI
