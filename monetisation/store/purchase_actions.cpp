// purchase_actions.cpp -- the offer kinds told apart with the actions' visitor.
#include "monetisation/store/purchase_actions.h"

namespace Ombrel::Controllers::Store::PurchaseActions {

namespace {

// Which kind an action is.
struct Kind final : IPurchaseActionVisitor {
    // Accept leads to one Visit overload, which sets its pointer; the others stay null. The
    // pointers refer to the visited action and own nothing.
    const BuyOrbs* buy = nullptr;
    const DisableAds* noAds = nullptr;
    const ExchangeOrbs* exchange = nullptr;
    void Visit(const BuyOrbs& a) override { buy = &a; }
    void Visit(const DisableAds& a) override { noAds = &a; }
    void Visit(const ExchangeOrbs& a) override { exchange = &a; }
};

// A null action is allowed and gives a Kind with three null pointers, so the As functions return
// null for it.
Kind KindOf(const IPurchaseAction* action) {
    Kind kind;
    if (action != nullptr)
        action->Accept(kind);
    return kind;
}

}  // namespace

// An exact match is enough: with a cost of 50, 50 orbs pass and 49 do not.
bool CanExecute(const IPurchaseAction& action, const Model::SaveFile::GameProgress& data) {
    const Kind kind = KindOf(&action);
    if (kind.exchange != nullptr)
        return data.Orbs.Value() >= kind.exchange->OrbsAmount;
    return true;
}

// Does not check the balance, so callers ask CanExecute first.
void Execute(const IPurchaseAction& action, Model::SaveFile::GameProgress& data) {
    const Kind kind = KindOf(&action);
    if (kind.buy != nullptr) {
        data.Orbs.SetValue(data.Orbs.Value() + kind.buy->OrbsAmount);
    } else if (kind.noAds != nullptr) {
        data.disableAds = true;
    } else if (kind.exchange != nullptr) {
        // With 10 coins and 100 orbs, an exchange of 30 orbs for 500 coins leaves 510 coins and 70
        // orbs.
        data.Coins.SetValue(data.Coins.Value() + kind.exchange->CoinsAmount);
        data.Orbs.SetValue(data.Orbs.Value() - kind.exchange->OrbsAmount);
    }
}

const BuyOrbs* AsBuyOrbs(const IPurchaseAction* action) {
    return KindOf(action).buy;
}
const DisableAds* AsDisableAds(const IPurchaseAction* action) {
    return KindOf(action).noAds;
}
const ExchangeOrbs* AsExchangeOrbs(const IPurchaseAction* action) {
    return KindOf(action).exchange;
}

}  // namespace Ombrel::Controllers::Store::PurchaseActions
