// review_service.h -- the in-app review flow: asks the player and hands back the answer. On a
// desktop it is the game's own dialog.
#pragma once

#include <functional>

#include "services/rating/rating_data.h"

namespace Corvane::Runtime::Rating {

class IReviewService {
public:
    virtual ~IReviewService() = default;
    // Shows the review flow; `done` runs once with the answer (possibly frames later; never if
    // the game ends first).
    virtual void LaunchReviewFlow(std::function<void(const ReviewAnswer&)> done) = 0;
};

}  // namespace Corvane::Runtime::Rating
