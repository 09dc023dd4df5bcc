// purchase_action.h -- what a store offer grants, as designer data. The store carries the
// actions out; it tells the kinds apart with a visitor.
#pragma once

#include <cstdint>

namespace Ombrel::Controllers::Store::PurchaseActions {

struct BuyOrbs;
struct DisableAds;
struct ExchangeOrbs;

class IPurchaseActionVisitor {
public:
    virtual ~IPurchaseActionVisitor() = default;
    virtual void Visit(const BuyOrbs&) = 0;
    virtual void Visit(const DisableAds&) = 0;
    virtual void Visit(const ExchangeOrbs&) = 0;
};

struct IPurchaseAction {
    virtual ~IPurchaseAction() = default;
    virtual void Accept(IPurchaseActionVisitor& visitor) const = 0;
};

// Real money for orbs.
struct BuyOrbs : IPurchaseAction {
    std::int32_t OrbsAmount = 0;
    void Accept(IPurchaseActionVisitor& v) const override { v.Visit(*this); }
};

// Real money for no more interstitial adverts.
struct DisableAds : IPurchaseAction {
    void Accept(IPurchaseActionVisitor& v) const override { v.Visit(*this); }
};

// Orbs for coins, inside the game.
struct ExchangeOrbs : IPurchaseAction {
    std::int32_t CoinsAmount = 0;
    std::int32_t OrbsAmount = 0;
    void Accept(IPurchaseActionVisitor& v) const override { v.Visit(*this); }
};

}  // namespace Ombrel::Controllers::Store::PurchaseActions
