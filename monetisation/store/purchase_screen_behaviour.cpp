// purchase_screen_behaviour.cpp -- filling, exchanging, buying, reporting, closing.
#include "monetisation/store/purchase_screen_behaviour.h"

#include <cmath>

#include "engine/core/format.h"
#include "engine/localisation/localisation.h"
#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "engine/scene/templates.h"
#include "engine/ui/rect_transform.h"
#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "framework/util/debug_log.h"
#include "model/config/game/constants.h"
#include "monetisation/store/purchase_actions.h"
#include "presentation/audio/sfx_manager.h"
#include "presentation/hud/text_updater.h"
#include "presentation/widgets/ui_kit.h"
#include "services/events/analytics.h"

namespace Ombrel::Controllers::MainMachine {

using Store::PurchaseResult;
using Store::PurchaseResultData;
namespace Actions = Store::PurchaseActions;

namespace {

// Without an image, an art name or an image cache the present sprite stays.
void SetIcon(engine::ui::Image* image, const std::string& art) {
    if (image == nullptr || art.empty())
        return;
    auto* images = engine::RenderSystem::Of(image->GetScene()).Images();
    if (images == nullptr)
        return;
    // The sprite is requested at the size of the element, with fractions cut off: a width of 64.5
    // asks for 64.
    const auto size = image->GetComponent<engine::ui::RectTransform>()->sizeDelta;
    image->sprite = images->GetSprite("art/" + art + ".svg", static_cast<int>(size.x),
                                      static_cast<int>(size.y));
}

void SetText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get())
        t->SetText(value);
}

// Keeps the term on the text as well as writing its translation now; the designer's wording goes
// along to Translate.
void SetTerm(const engine::Handle<engine::ui::Text>& text, const char* term,
             const char* designerText) {
    if (auto* t = text.Get()) {
        t->SetTerm(term);
        t->SetText(engine::Localisation::Shared().Translate(term, designerText));
    }
}

// The offer's own part of its row.
void CustomElem(const Model::Iap& offer, UI::IAPUIElem& elem,
                const Model::SaveFile::GameProgress& data) {
    const Store::PurchaseActions::IPurchaseAction* action = offer.Action.get();
    if (const auto* buy = Actions::AsBuyOrbs(action)) {
        SetText(elem.Reward, engine::FormatNumber(std::int64_t{buy->OrbsAmount}, "n0"));
    } else if (Actions::AsDisableAds(action) != nullptr) {
        SetText(elem.Reward,
                engine::Localisation::Shared().Translate("store_screen_no_ads_title", "No ads"));
        // Once ads are off there is nothing left to buy, so the button is hidden while the row
        // stays.
        if (auto* button = elem.PurchaseButton.Get())
            button->GetObject().SetActive(!data.disableAds);
    } else if (const auto* exchange = Actions::AsExchangeOrbs(action)) {
        // Replaces the cost that AddRow took from offer->cost with the orbs the action really
        // takes, so this must run after that step.
        SetText(elem.Cost, engine::FormatNumber(std::int64_t{exchange->OrbsAmount}, "n0"));
        SetText(elem.Reward, engine::FormatNumber(std::int64_t{exchange->CoinsAmount}, "n0"));
    }
}

}  // namespace

// The per-visit state is set afresh here because Exit only drops references and leaves _filled and
// _introDone as they were.
void PurchaseScreenBehaviour::Enter() {
    _alive = std::make_shared<bool>(true);
    _filled = false;
    _introDone = false;
    _data =
        Has<Model::SaveFile::PersistentData>() ? Get<Model::SaveFile::PersistentData>() : nullptr;
    _store = Has<Store::IStore>() ? Get<Store::IStore>() : nullptr;
    _config = Model::Constants::Config;
    auto creation = Has<ViewCreationData>() ? Get<ViewCreationData>() : nullptr;
    if (creation) {
        // The intro may finish after the player has left. Exit resets _alive, this weak copy
        // expires, and the callback returns before touching the screen.
        std::weak_ptr<bool> alive = _alive;
        auto introDone = [this, alive] {
            if (alive.expired())
                return;
            // When this runs inside LoadGameView, _view is not assigned yet and Fill returns
            // without marking itself done. The flag lets Enter call Fill again once the view is
            // known.
            _introDone = true;
            Fill();
        };
        _view =
            StateBehaviorExtensions::LoadGameView<UI::PurchaseView>(*this, *creation, introDone);
    }
    UI::PurchaseView* view = _view.Get();
    if (view == nullptr) {
        engine::Log::Error("PurchaseScreenBehaviour: no store view; going back");
        Close();
        return;
    }
    // The first child of each container is the row template. It is hidden but kept, because AddRow
    // clones it and measures from it.
    for (auto* container : {view->OrbIAPContainer.Get(), view->CoinsIAPContainer.Get()})
        if (container != nullptr && container->ChildCount() > 0)
            container->GetChild(0)->GetObject().SetActive(false);
    if (auto* blocker = view->BlockerPanel.Get())
        blocker->SetActive(false);
    for (auto* button : {view->XButton.Get(), view->CloseButton.Get()})
        if (button != nullptr)
            AddListener(button->onClick, [this] { Close(); });
    if (auto* ok = view->CloseSuccessPopup.Get())
        AddListener(ok->onClick, [this] { HidePopups(); });
    if (auto* ok = view->CloseFailurePopup.Get())
        AddListener(ok->onClick, [this] { HidePopups(); });
    if (Model::SaveFile::GameProgress* progress = Progress()) {
        if (auto* orbs = view->Orbs.Get())
            Manage(std::make_shared<TextUpdater<int>>(progress->Orbs, *orbs));
        if (auto* coins = view->Coins.Get())
            Manage(std::make_shared<TextUpdater<int>>(progress->Coins, *coins));
    }
    // A view without an intro reports it done before it is handed back.
    if (_introDone)
        Fill();
    // The popups are tested before the blocker because Buy raises the blocker and it is still up
    // behind a popup; the other order would leave the back key unable to close the popup. With the
    // blocker alone, an empty action is offered, so back does nothing while a purchase waits.
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        UI::PurchaseView* v = _view.Get();
        if (v == nullptr)
            return;
        const auto* blocker = v->BlockerPanel.Get();
        const auto* success = v->SuccessPopup.Get();
        const auto* failure = v->FailurePopup.Get();
        if ((success && success->ActiveSelf()) || (failure && failure->ActiveSelf())) {
            back.Offer(v->GetObject(), "closed the store's popup", [this] { HidePopups(); });
        } else if (blocker && blocker->ActiveSelf()) {
            back.Offer(v->GetObject(), "waits for the purchase", [] {});
        } else {
            back.Offer(v->GetObject(), "closed the store", [this] { Close(); });
        }
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Rows

void PurchaseScreenBehaviour::Fill() {
    // May be called from the intro callback and from Enter; _filled keeps the rows from being
    // added twice. It is set only after the view and config are found, so a call that came too
    // early can be repeated.
    UI::PurchaseView* view = _view.Get();
    if (view == nullptr || _filled || !_config)
        return;
    _filled = true;
    if (auto* orbs = view->OrbIAPContainer.Get())
        for (const auto& offer : _config->OrbPurchases)
            AddRow(*orbs, offer, false);
    if (auto* coins = view->CoinsIAPContainer.Get())
        for (const auto& offer : _config->InAppPurchases)
            AddRow(*coins, offer, true);
    // Has to follow both loops, since it works on the rows they recorded.
    UpdateExchangeAvailability();
}

// Rows are clones of the container's first child, so an empty container gets none. A null offer is
// skipped as well.
void PurchaseScreenBehaviour::AddRow(engine::Transform& container,
                                     const std::shared_ptr<const Model::Iap>& offer,
                                     bool exchange) {
    if (!offer || container.ChildCount() == 0)
        return;
    engine::SceneObject& rowTemplate = container.GetChild(0)->GetObject();
    engine::SceneObject& copy = engine::Templates::Clone(rowTemplate, &container, false);
    auto* elem = copy.GetComponent<UI::IAPUIElem>();
    // A clone without the row component cannot be filled, so it is removed again instead of
    // staying as an empty row.
    if (elem == nullptr) {
        engine::Destroy(&copy);
        return;
    }
    // Rows stack down from the template's place.
    if (auto* rect = copy.GetComponent<engine::ui::RectTransform>()) {
        const auto* first = rowTemplate.GetComponent<engine::ui::RectTransform>();
        // Counts the rows of the same kind recorded so far; the new one is not in _rows yet. With
        // a template at y 0 and a height of 100, the first three rows land at 0, -120 and -240.
        int index = 0;
        for (const Row& r : _rows)
            index += r.exchange == exchange;
        rect->anchoredPosition.y = first->anchoredPosition.y - index * (first->sizeDelta.y + 20.0f);
    }
    // An exchange shows the whole part of its cost, rounded down (its action may write its own).
    if (exchange)
        SetText(elem->Cost, std::to_string(static_cast<long long>(std::floor(offer->cost))));
    else if (_store)
        SetText(elem->Cost, _store->GetFormattedPrize(*offer));
    SetIcon(elem->BigIcon.Get(), offer->Icon);
    SetIcon(elem->RewardIcon.Get(), offer->RewardCurrencyIcon);
    SetIcon(elem->CostIcon.Get(), offer->CostCurrencyIcon);
    // An offer without an icon name would otherwise keep showing the template's picture, as
    // SetIcon leaves the sprite alone.
    if (auto* icon = elem->CostIcon.Get())
        icon->SetEnabled(!offer->CostCurrencyIcon.empty());
    if (auto* icon = elem->RewardIcon.Get())
        icon->SetEnabled(!offer->RewardCurrencyIcon.empty());
    if (auto* button = elem->PurchaseButton.Get()) {
        PopupKit::AddClickSound(*button);
        // The listeners hold the offer by shared pointer, so it outlives this call and the
        // config's list.
        if (exchange)
            AddListener(button->onClick, [this, offer] { Exchange(offer); });
        else
            AddListener(button->onClick, [this, offer] { Buy(offer); });
    }
    // Comes after the general cost text, which an exchange action overwrites.
    if (Model::SaveFile::GameProgress* progress = Progress())
        CustomElem(*offer, *elem, *progress);
    copy.SetActive(true);
    // Recorded last, so the index above counts finished rows only.
    _rows.push_back({offer, elem, exchange});
}

// Goes over all exchange rows because they draw on the same orbs. With 100 orbs and offers costing
// 60 and 50, taking the first leaves 40 and both rows become unavailable.
void PurchaseScreenBehaviour::UpdateExchangeAvailability() {
    Model::SaveFile::GameProgress* progress = Progress();
    if (progress == nullptr)
        return;
    for (const Row& row : _rows) {
        // Real-money rows do not depend on the balance, and an exchange without an action has no
        // cost to test.
        if (!row.exchange || !row.offer->Action)
            continue;
        UI::IAPUIElem* elem = row.elem.Get();
        if (elem == nullptr)
            continue;
        const bool can = Actions::CanExecute(*row.offer->Action, *progress);
        if (auto* group = elem->Group.Get()) {
            group->interactable = can;
            group->alpha = can ? 1.0f : UNAVAILABLE_ALPHA;
        }
        if (auto* button = elem->PurchaseButton.Get())
            button->SetInteractable(can);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Exchanges and purchases

void PurchaseScreenBehaviour::Exchange(const std::shared_ptr<const Model::Iap>& offer) {
    // The cost is checked again at the click instead of relying on the button's state, because
    // Execute subtracts without checking.
    Model::SaveFile::GameProgress* progress = Progress();
    if (progress == nullptr || !offer->Action || !Actions::CanExecute(*offer->Action, *progress))
        return;
    Actions::Execute(*offer->Action, *progress);
    // Saved after both balances have changed, so the file never holds the coins without the orbs
    // having been paid.
    Model::SaveFile::PersistentData::Save(*_data);
    UpdateExchangeAvailability();
}

void PurchaseScreenBehaviour::Buy(const std::shared_ptr<const Model::Iap>& offer) {
    UI::PurchaseView* view = _view.Get();
    if (view == nullptr || !_store)
        return;
    // Raised before the request because the store may answer inside PurchaseProduct. Raised
    // afterwards, it would cover a screen whose purchase was already finished.
    if (auto* blocker = view->BlockerPanel.Get())
        blocker->SetActive(true);
    // The store can hold the callback longer than this screen is open. After Exit the token has
    // expired and the result is dropped here; a grant made by the store is not affected.
    std::weak_ptr<bool> alive = _alive;
    _store->PurchaseProduct(offer, [this, alive, offer](const PurchaseResultData& result) {
        if (!alive.expired())
            PurchaseCompleted(offer, result);
    });
    Util::Analytics::IapStart(Progress() ? Progress()->currentStage : 0, offer->GoogleCode);
}

void PurchaseScreenBehaviour::PurchaseCompleted(const std::shared_ptr<const Model::Iap>& buying,
                                                const PurchaseResultData& result) {
    UI::PurchaseView* view = _view.Get();
    const bool success = result.Result == PurchaseResult::SUCCESS;
    Util::DebugLog::Write(std::string("OBIAP on purchase completed: ") +
                          (success ? "SUCCESS" : "FAILED"));
    const int stage = Progress() ? Progress()->currentStage : 0;
    if (!success) {
        // Pending arrives as FAILED and is told apart by its message alone, so the text must stay
        // the shared kPurchasePending constant. Other messages get the general failure wording and
        // reach analytics only.
        if (view != nullptr) {
            // Paid but not verified yet: not a failure, and nothing for the player to do.
            const bool pending = result.Message == Store::kPurchasePending;
            SetTerm(view->FailureTitle,
                    pending ? "store_screen_pending_title" : "store_screen_failure_title",
                    pending ? "Payment received" : "Purchase failed");
            SetTerm(view->FailureMessage,
                    pending ? "store_screen_pending_text" : "store_screen_failure_text",
                    pending ? "Your purchase is being confirmed. It arrives on its own as soon "
                              "as the game reaches its server."
                            : "The purchase did not go through.");
            if (auto* popup = view->FailurePopup.Get())
                popup->SetActive(true);
        }
        Util::DebugLog::Write("OBIAP show failure popup");
        Util::Analytics::IapFail(stage, buying->GoogleCode, result.Message);
        // The blocker is left up under the popup; HidePopups lowers both when the player closes
        // it.
        return;
    }
    if (view != nullptr)
        if (auto* sfx = Util::SfxManager::Instance(view->GetScene()))
            sfx->Play(view->BuyInAppPurchaseSfx.get());
    // The store may answer with the offer it delivered, which need not be the one clicked. When it
    // names none, the clicked offer is used.
    const std::shared_ptr<const Model::Iap> bought = result.Purchase ? result.Purchase : buying;
    if (Model::SaveFile::GameProgress* progress = Progress())
        for (const Row& row : _rows)
            if (row.exchange && row.offer == bought)
                if (UI::IAPUIElem* elem = row.elem.Get())
                    CustomElem(*row.offer, *elem, *progress);
    // Only an orb offer has an amount for the success popup. For other kinds no popup follows, so
    // the blocker is lowered here directly.
    if (const auto* orbs = Actions::AsBuyOrbs(bought->Action.get()); orbs && view != nullptr) {
        SetText(view->PurchaseCoinsAmount,
                engine::FormatNumber(std::int64_t{orbs->OrbsAmount}, "n0"));
        if (auto* popup = view->SuccessPopup.Get())
            popup->SetActive(true);
        // The new orbs may cover exchanges that were dimmed until now.
        UpdateExchangeAvailability();
        Util::DebugLog::Write("OBIAP show success popup");
    } else if (view != nullptr) {
        if (auto* blocker = view->BlockerPanel.Get())
            blocker->SetActive(false);
    }
    Util::Analytics::IapSuccess(stage, buying->GoogleCode);
}

// Lowers the blocker together with the popups, since closing a popup is what ends the wait that
// Buy began.
void PurchaseScreenBehaviour::HidePopups() {
    UI::PurchaseView* view = _view.Get();
    if (view == nullptr)
        return;
    for (auto* o : {view->SuccessPopup.Get(), view->FailurePopup.Get(), view->BlockerPanel.Get()})
        if (o != nullptr)
            o->SetActive(false);
}

void PurchaseScreenBehaviour::Close() {
    GotoPreviousState(MainMachineState::UPGRADE);
}

// The token goes first, so callbacks that arrive from now on find it expired. The view is unloaded
// while its handle still resolves, and the handle is cleared afterwards.
void PurchaseScreenBehaviour::Exit() {
    _alive.reset();
    if (UI::PurchaseView* view = _view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, view);
    _view.Reset();
    _rows.clear();
    _store.reset();
    _data.reset();
    _config.reset();
}

}  // namespace Ombrel::Controllers::MainMachine
