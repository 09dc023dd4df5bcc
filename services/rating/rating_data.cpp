// rating_data.cpp -- the device flag and the kept answer in the stored settings.
#include "services/rating/rating_data.h"

#include "engine/settings/settings.h"

namespace Corvane::Runtime::Rating {

// Keeps the rating flag and the last review answer as separate settings values. The static calls
// wrap the shared settings in a temporary RatingData and reuse Rated and Rate, and both writing
// paths save straight after setting.
bool RatingData::DidRate() {
    return RatingData(engine::Settings::Shared()).Rated();
}

void RatingData::SetRate(bool rated) {
    RatingData(engine::Settings::Shared()).Rate(rated);
}

bool RatingData::Rated() const {
    // A missing flag reads as 0, which counts as not rated.
    return _settings.GetInt(kRatedKey, 0) > 0;
}

void RatingData::Rate(bool rated) {
    _settings.SetInt(kRatedKey, rated ? 1 : 0);
    _settings.Save();
}

void RatingData::KeepAnswer(const ReviewAnswer& answer) {
    _settings.SetInt(kStarsKey, answer.stars);
    _settings.SetString(kTextKey, answer.text.substr(0, ReviewAnswer::kMaxTextLength));
    _settings.Save();
}

ReviewAnswer RatingData::KeptAnswer() const {
    return {_settings.GetInt(kStarsKey, 0), _settings.GetString(kTextKey)};
}

}  // namespace Corvane::Runtime::Rating
