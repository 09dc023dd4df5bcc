// rating_data.h -- remembers on the device that the rating prompt was used ("user_rated_app",
// greater than 0 once used) and what the player answered in the game's own review dialog.
#pragma once

#include <string>

namespace engine {
class Settings;
}

namespace Corvane::Runtime::Rating {

struct ReviewAnswer {
    // 1 to 5; 0 when the player chose Not now.
    int stars = 0;
    // The optional line of text, at most kMaxTextLength bytes.
    std::string text;
    static constexpr std::size_t kMaxTextLength = 200;
};

class RatingData {
public:
    static constexpr const char* kRatedKey = "user_rated_app";
    static constexpr const char* kStarsKey = "user_rating_stars";
    static constexpr const char* kTextKey = "user_rating_text";

    // The shared settings of the device.
    static bool DidRate();
    static void SetRate(bool rated);

    // The same on given settings (tests, tools).
    explicit RatingData(engine::Settings& settings) : _settings(settings) {}
    bool Rated() const;
    void Rate(bool rated);
    void KeepAnswer(const ReviewAnswer& answer);
    // None kept: stars 0 and no text.
    ReviewAnswer KeptAnswer() const;

private:
    engine::Settings& _settings;
};

}  // namespace Corvane::Runtime::Rating
