// rating_popup.h -- the services root's rating prompt: after the remote stages
// ("RATING_MATCH_END") and only when enabled ("RATING_ENABLED"), online, and never used on
// this device before, the game asks the player once to rate it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "services/rating/rating_data.h"
#include "services/rating/review_service.h"
#include "services/remote/remote_config_subscriber.h"
#include "services/remote/remote_config_subscription.h"

namespace engine {
class Settings;
}

namespace Corvane::Runtime {
class CvMain;
}

namespace Corvane::Runtime::Rating {

using UserInput = std::function<void(bool)>;

class RatingPopup final : public engine::Component, public Remote::IRemoteConfigSubscriber {
public:
    // The stages when the remote configuration names none.
    static constexpr const char* kDefaultMatchEnd = "[2, 4, 11]";

    // `root` owns this component's object and outlives it. `settings` null: the device's.
    RatingPopup(CvMain& root, std::unique_ptr<IReviewService> review,
                engine::Settings* settings = nullptr);

    void Init();
    void RemoteConfigDidLoad() override;
    // Called with the player's stage after a won match; false (and `userInput` not called)
    // when the stage is not listed.
    bool MatchEnd(int level, const UserInput& userInput);
    bool RequestReview(const UserInput& userInput);

    bool ShouldShowRating() const { return _shouldShowRating; }
    const std::vector<int>& MatchEndPoints() const { return _matchEndPoints; }

private:
    void OnAnswered(const ReviewAnswer& answer);
    RatingData Data() const;

    CvMain& _root;
    std::unique_ptr<IReviewService> _review;
    engine::Settings* _settings;
    bool _shouldShowRating = false;
    std::vector<int> _matchEndPoints;
    Remote::RemoteConfigSubscription _subscription;
};

// Adds the prompt to the services root, runs its Init at its place in the start-up and makes
// it the root's Rating().
RatingPopup& InstallRating(CvMain& root, std::unique_ptr<IReviewService> review,
                           engine::Settings* settings = nullptr);

}  // namespace Corvane::Runtime::Rating
