// timed_booster.h -- an active timed booster: its saved identity and its resolved form.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/progress/date_time.h"

namespace Ombrel::Model::Gameplay {
class Booster;
}

namespace Ombrel::Model::SaveFile {

// What the save remembers of an active booster.
class TimedBoosterId {
public:
    TimedBoosterId() = default;
    TimedBoosterId(DateTime timeOfActivation, std::optional<std::string> boosterName)
        : TimeOfActivation(timeOfActivation), BoosterName(std::move(boosterName)) {}

    DateTime TimeOfActivation;               // local time at which the booster was won
    std::optional<std::string> BoosterName;  // the booster's Localized_name

    friend bool operator==(const TimedBoosterId&, const TimedBoosterId&) = default;
};

// Never saved: an active booster with its configuration entry looked up.
template <typename B>
class BasicTimedBooster {
public:
    DateTime TimeOfActivation;
    std::shared_ptr<const B> Booster;  // shared with the configuration
};
using TimedBooster = BasicTimedBooster<Gameplay::Booster>;

}  // namespace Ombrel::Model::SaveFile
