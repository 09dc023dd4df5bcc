// rating_popup.cpp -- remote values, the once-per-device rule and the answer's analytics.
#include "services/rating/rating_popup.h"

#include <algorithm>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/settings/settings.h"
#include "services/core/cv_main.h"
#include "services/helper/utils.h"
#include "services/remote/default_properties.h"

namespace Corvane::Runtime::Rating {

namespace Keys = Remote::DefaultProperties::Keys;

// Decides when to ask for a rating and records the outcome. InstallRating attaches the component
// and hooks Init into the start-up; Init subscribes to the remote configuration, whose notice
// fills the enabled flag and the stage list. MatchEnd filters by stage and passes on to
// RequestReview, which launches the review, and OnAnswered stores and tracks the reply. Until the
// configuration reports in, the flag is false and the list empty, so no prompt shows.
RatingPopup::RatingPopup(CvMain& root, std::unique_ptr<IReviewService> review,
                         engine::Settings* settings)
    : _root(root), _review(std::move(review)), _settings(settings) {}

RatingData RatingPopup::Data() const {
    return RatingData(_settings ? *_settings : engine::Settings::Shared());
}

void RatingPopup::Init() {
    // If the configuration is already available, RemoteConfigDidLoad runs inside this call and the
    // returned subscription is empty.
    _subscription = _root.RemoteConfig().AddRecipient(*this);
}

void RatingPopup::RemoteConfigDidLoad() {
    // No value, as after a fetch that was given up, leaves the prompt off.
    _shouldShowRating = _root.RemoteConfig().GetBool(Keys::RatingEnabled).value_or(false);
    std::optional<std::string> stages = _root.RemoteConfig().GetString(Keys::RatingMatchEnd);
    if (!stages || stages->empty())
        stages = kDefaultMatchEnd;
    // Text that cannot be converted gives an empty list, not the default stages, so MatchEnd then
    // matches no level.
    _matchEndPoints =
        Helper::Utils::ConvertStringToIntList(*stages).value_or(std::vector<std::int32_t>{});
}

bool RatingPopup::MatchEnd(int level, const UserInput& userInput) {
    if (std::find(_matchEndPoints.begin(), _matchEndPoints.end(), level) == _matchEndPoints.end())
        return false;
    return RequestReview(userInput);
}

bool RatingPopup::RequestReview(const UserInput& userInput) {
    RatingData data = Data();
    if (_shouldShowRating && !data.Rated() && _root.Network().IsConnected()) {
        _root.Analytics().TrackEvent("rating_box_view");
        // Saved before the flow starts, so "not now" or a game closed before answering still uses
        // up the prompt.
        data.Rate(true);
        if (_review) {
            // The answer may come frames later; the handle lets it be dropped if the component is
            // gone by then.
            engine::Handle<RatingPopup> self(this);
            _review->LaunchReviewFlow([self](const ReviewAnswer& answer) {
                if (RatingPopup* popup = self.Get())
                    popup->OnAnswered(answer);
            });
        }
        if (userInput)
            userInput(true);
        return true;
    }
    if (userInput)
        userInput(false);
    return false;
}

void RatingPopup::OnAnswered(const ReviewAnswer& answer) {
    ReviewAnswer kept = answer;
    // A count of 7 is kept as 5, and -1 as 0, which is tracked as "not_now".
    kept.stars = std::clamp(kept.stars, 0, 5);
    kept.text = kept.text.substr(0, ReviewAnswer::kMaxTextLength);
    Data().KeepAnswer(kept);
    _root.Analytics().TrackEvent("rating_result", {{"answer", kept.stars > 0 ? "rated" : "not_now"},
                                                   {"stars", std::to_string(kept.stars)},
                                                   {"text", kept.text}});
}

RatingPopup& InstallRating(CvMain& root, std::unique_ptr<IReviewService> review,
                           engine::Settings* settings) {
    auto& popup = root.GetObject().AddComponent<RatingPopup>(root, std::move(review), settings);
    root.SetRating(engine::Handle<engine::Component>(&popup));
    engine::Handle<RatingPopup> handle(&popup);
    root.Startup().rating = [handle] {
        if (RatingPopup* p = handle.Get())
            p->Init();
    };
    return popup;
}

}  // namespace Corvane::Runtime::Rating
