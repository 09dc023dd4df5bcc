// purchase_view.cpp -- the store screen's layout on the 1440 x 2960 reference: a header, the
// balances, the orb packs, the exchanges, a close button, and the blocker and popups on top.
#include "monetisation/store/purchase_view.h"

#include <memory>

#include "engine/ui/canvas_group.h"
#include "monetisation/store/iap_ui_elem.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

// Builds the store screen once as a tree of scene objects and leaves handles to its moving parts
// in PurchaseView. BuildPurchaseView works from the backdrop forward; Section makes each list's
// container and RowTemplate puts one sample row in it, to be copied per offer. Popup does the same
// job for both result windows. When the finished view is cloned, OnCloned points the copy's
// handles at the copy's own objects.
const Color kBackdrop{0.05f, 0.03f, 0.12f, 0.94f};
const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Color kRowShade = Color::FromBytes(0x3a, 0x33, 0x57);
constexpr Vector2 kRow{1240.0f, 230.0f};
// Distance from one row to the next: with rows 230 high it leaves 20 between them. Section sizes
// the containers by it.
constexpr float kRowGap = 250.0f;

// A row template at the top of `container`: icon, reward, and the button with its cost.
void RowTemplate(PopupKit::Builder& b, SceneObject& container, const char* buttonFace) {
    // Hangs half a row, 115, below the container's top edge, so the row's own top meets that edge.
    SceneObject& row =
        b.Node("Row", container.GetTransform(), {0.5f, 1.0f}, {0, -kRow.y * 0.5f}, kRow);
    b.Block(row, kRowShade, false);
    auto& elem = row.AddComponent<IAPUIElem>();
    // Sits on the row itself, so one opacity fades its icons, texts and button together.
    elem.Group = row.AddComponent<ui::CanvasGroup>();
    elem.BigIcon =
        &b.Picture(b.Node("BigIcon", row.GetTransform(), {0.0f, 0.5f}, {130, 0}, {200, 200}), "");
    elem.RewardIcon =
        &b.Picture(b.Node("RewardIcon", row.GetTransform(), {0.0f, 0.5f}, {300, 0}, {90, 90}), "");
    ui::Text& reward = b.Label(
        b.Node("Reward", row.GetTransform(), {0.0f, 0.5f}, {560, 0}, {400, 150}), 80.0f, "", "");
    // The text box starts at 360, just right of the reward icon's end at 345; left alignment keeps
    // short and long amounts next to the icon.
    reward.alignment = ui::TextAnchor::MiddleLeft;
    elem.Reward = reward;
    SceneObject& buy =
        b.Node("PurchaseButton", row.GetTransform(), {1.0f, 0.5f}, {-230, 0}, {400, 180});
    elem.PurchaseButton = b.Button(buy, buttonFace);
    elem.CostIcon =
        &b.Picture(b.Node("CostIcon", buy.GetTransform(), {0.0f, 0.5f}, {70, 6}, {80, 80}), "");
    elem.Cost = b.Label(b.Node("Cost", buy.GetTransform(), {0.5f, 0.5f}, {30, 8}, {280, 140}),
                        68.0f, "", "");
}

// Returns an empty container `rows` steps high. Its title goes on `root`, not inside, because the
// container's first child has to be the row template. For the orbs, top -600 and 4 rows give a
// height of 1000 centred at -1180, so the list runs from -680 to -1680.
SceneObject& Section(PopupKit::Builder& b, SceneObject& root, const char* name, float top, int rows,
                     const char* term, const char* title) {
    b.Label(b.Node((std::string(name) + "Title").c_str(), root.GetTransform(), {0.5f, 1.0f},
                   {0, top}, {1200, 110}),
            72.0f, term, title);
    return b.Node(name, root.GetTransform(), {0.5f, 1.0f}, {0, top - 80 - rows * kRowGap * 0.5f},
                  {kRow.x, rows * kRowGap});
}

// A popup over a dimmed screen; returns its panel.
SceneObject& Popup(PopupKit::Builder& b, SceneObject& root, const char* name, const char* term,
                   const char* title, engine::Handle<ui::Button>& close,
                   engine::Handle<SceneObject>& popup,
                   engine::Handle<ui::Text>* titleText = nullptr) {
    SceneObject& shade = b.Stretched(name, root.GetTransform());
    b.Block(shade, kDim);
    SceneObject& panel = b.Node("Panel", shade.GetTransform(), {0.5f, 0.5f}, {0, 0}, {1100, 900});
    b.Picture(panel, "panel").preserveAspect = false;
    ui::Text& heading =
        b.Label(b.Node("Title", panel.GetTransform(), {0.5f, 1.0f}, {0, -150}, {1000, 160}), 84.0f,
                term, title, PopupKit::kInk);
    heading.wrap = true;
    // Handed out just for a popup whose heading is changed later; the success popup leaves it
    // null.
    if (titleText != nullptr)
        *titleText = heading;
    SceneObject& ok = b.Node("Close", panel.GetTransform(), {0.5f, 0.0f}, {0, 170}, {600, 200});
    close = b.Button(ok, "button_green");
    b.Label(b.Node("Text", ok.GetTransform(), {0.5f, 0.5f}, {0, 8}, {500, 150}), 80.0f,
            "store_screen_ok", "OK");
    PopupKit::AddClickSound(*close.Get());
    // The handle is to the full-screen shade, not the panel, so switching it shows or hides the
    // dimming and the window together. The caller gets the panel to add its own content to.
    popup = shade;
    shade.SetActive(false);
    return panel;
}

}  // namespace

// A cloned view starts with handles to the original's objects; each must be remapped or the copy
// would drive the original's buttons and texts. A new handle field in PurchaseView needs its line
// here. The purchase sound is a shared asset outside the scene tree and stays as it is.
void PurchaseView::OnCloned(const engine::CloneMap& map) {
    View::OnCloned(map);
    CoinsIAPContainer = map.Remap(CoinsIAPContainer);
    OrbIAPContainer = map.Remap(OrbIAPContainer);
    XButton = map.Remap(XButton);
    CloseButton = map.Remap(CloseButton);
    RestorePurchases = map.Remap(RestorePurchases);
    SuccessPopup = map.Remap(SuccessPopup);
    PurchaseCoinsAmount = map.Remap(PurchaseCoinsAmount);
    CloseSuccessPopup = map.Remap(CloseSuccessPopup);
    FailurePopup = map.Remap(FailurePopup);
    CloseFailurePopup = map.Remap(CloseFailurePopup);
    FailureTitle = map.Remap(FailureTitle);
    FailureMessage = map.Remap(FailureMessage);
    Coins = map.Remap(Coins);
    Orbs = map.Remap(Orbs);
    BlockerPanel = map.Remap(BlockerPanel);
}

void BuildPurchaseView(SceneObject& root) {
    auto& view = *root.GetComponent<PurchaseView>();
    PopupKit::Builder b(root.GetScene());
    b.MakeScreen(root, PurchaseView::kSortingOrder);
    b.Block(b.Stretched("Backdrop", root.GetTransform()), kBackdrop);

    SceneObject& header =
        b.Node("Header", root.GetTransform(), {0.5f, 1.0f}, {0, -230}, {1300, 260});
    // Lets the picture stretch to the header's 1300 x 260 instead of keeping its own proportions.
    b.Picture(header, "panel_header_gold").preserveAspect = false;
    b.Label(b.Node("Title", header.GetTransform(), {0.5f, 0.5f}, {0, 14}, {1100, 200}), 110.0f,
            "store_screen_title", "STORE");
    SceneObject& x = b.Node("XButton", root.GetTransform(), {1.0f, 1.0f}, {-110, -110}, {150, 150});
    view.XButton = b.Button(x, "button_round_grey");
    b.Picture(b.Node("Icon", x.GetTransform(), {0.5f, 0.5f}, {0, 6}, {90, 90}), "icon_close");

    // The balances under the header.
    auto balance = [&](const char* name, float x0, const char* icon) {
        SceneObject& o = b.Node(name, root.GetTransform(), {0.5f, 1.0f}, {x0, -450}, {520, 130});
        b.Picture(b.Node("Icon", o.GetTransform(), {0.0f, 0.5f}, {65, 0}, {110, 110}), icon);
        ui::Text& t = b.Label(
            b.Node("Amount", o.GetTransform(), {0.0f, 0.5f}, {320, 0}, {380, 120}), 80.0f, "", "0");
        // Left-aligned, so a growing number extends away from its icon.
        t.alignment = ui::TextAnchor::MiddleLeft;
        return engine::Handle<ui::Text>(t);
    };
    view.Coins = balance("Coins", -300, "icon_coin");
    view.Orbs = balance("Orbs", 320, "icon_orb");

    SceneObject& orbs =
        Section(b, root, "OrbIAPContainer", -600, 4, "store_screen_orbs_title", "ORBS");
    // Has to be the first thing added to the container, since the first child is taken as the
    // template.
    RowTemplate(b, orbs, "button_green");
    view.OrbIAPContainer = &orbs.GetTransform();
    // Starts below the orb list's end at -1680; 3 rows take it from -1860 to -2610, which clears
    // the close button's top at -2665 on the 2960-high reference.
    SceneObject& coins = Section(b, root, "CoinsIAPContainer", -1780, 3, "store_screen_coins_title",
                                 "COINS FOR ORBS");
    RowTemplate(b, coins, "button_blue");
    view.CoinsIAPContainer = &coins.GetTransform();

    SceneObject& close =
        b.Node("CloseButton", root.GetTransform(), {0.5f, 0.0f}, {0, 190}, {900, 210});
    view.CloseButton = b.Button(close, "button_grey");
    b.Label(b.Node("Text", close.GetTransform(), {0.5f, 0.5f}, {0, 8}, {800, 160}), 80.0f,
            "store_screen_close", "CLOSE");
    SceneObject& restore =
        b.Node("RestorePurchases", root.GetTransform(), {0.0f, 0.0f}, {260, 190}, {360, 160});
    view.RestorePurchases = b.Button(restore, "button_grey");
    // While inactive it leaves the bottom edge to the close button: on the 1440-wide reference it
    // spans 80 to 440, the close button 270 to 1170.
    restore.SetActive(false);
    // The popups' close buttons are not listed because Popup gives them their click sound itself.
    for (auto* button : {view.XButton.Get(), view.CloseButton.Get()})
        PopupKit::AddClickSound(*button);

    // Over everything while a purchase runs.
    SceneObject& blocker = b.Stretched("BlockerPanel", root.GetTransform());
    b.Block(blocker, kDim);
    b.Label(b.Node("Text", blocker.GetTransform(), {0.5f, 0.5f}, {0, 700}, {1200, 200}), 80.0f,
            "store_screen_waiting", "Waiting for the store...");
    // Created before the popups, so they come after it among the root's children.
    view.BlockerPanel = blocker;
    blocker.SetActive(false);

    SceneObject& success = Popup(b, root, "SuccessPopup", "store_screen_success_title",
                                 "Thank you!", view.CloseSuccessPopup, view.SuccessPopup);
    b.Picture(b.Node("Icon", success.GetTransform(), {0.5f, 0.5f}, {-170, 10}, {200, 200}),
              "icon_orbs_medium");
    ui::Text& amount = b.Label(
        b.Node("PurchaseCoinsAmount", success.GetTransform(), {0.5f, 0.5f}, {130, 10}, {420, 180}),
        110.0f, "", "0", PopupKit::kInk);
    amount.alignment = ui::TextAnchor::MiddleLeft;
    view.PurchaseCoinsAmount = amount;
    // Passes FailureTitle too, as this popup also reports a purchase still being verified and
    // needs another heading then.
    SceneObject& failure =
        Popup(b, root, "FailurePopup", "store_screen_failure_title", "Purchase failed",
              view.CloseFailurePopup, view.FailurePopup, &view.FailureTitle);
    ui::Text& why =
        b.Label(b.Node("Message", failure.GetTransform(), {0.5f, 0.5f}, {0, 10}, {950, 260}), 60.0f,
                "store_screen_failure_text", "The purchase did not go through.", PopupKit::kInk);
    why.wrap = true;
    view.FailureMessage = why;

    auto sound = std::make_shared<Model::Gameplay::SimpleAudioEvent>();
    // emplace_back returns the stored clip name, so event and clip share one name: the event is
    // logged as sfx_purchase and SfxManager::Clip looks for audio/sfx_purchase.wav first.
    sound->name = sound->clips.emplace_back("sfx_purchase");
    view.BuyInAppPurchaseSfx = sound;
}

}  // namespace Ombrel::UI
