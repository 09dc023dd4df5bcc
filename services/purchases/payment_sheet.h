// payment_sheet.h -- where the embedded store asks the player to pay: the game draws the
// sheet (product, price, Buy / Cancel) as a platform store would draw its payment dialog.
#pragma once

#include <functional>

#include "services/purchases/store_products.h"

namespace Corvane::Runtime::Purchases {

class IPaymentSheet {
public:
    virtual ~IPaymentSheet() = default;
    // Shows the sheet; `answer` runs once, with true for Buy and false for Cancel (or the
    // sheet going away unanswered).
    virtual void Show(const Product& product, std::function<void(bool buy)> answer) = 0;
};

}  // namespace Corvane::Runtime::Purchases
