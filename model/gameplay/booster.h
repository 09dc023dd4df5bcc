// booster.h -- a timed or instant bonus won on the spin wheel.
//
// The kinds (gold, power, shots, sight, orbs) write into the saved booster modifiers; they live
// with the rewards, above the save module. A booster is identified by `Localized_name`.
#pragma once

#include <string>

#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"

namespace Ombrel::Model::SaveFile {
class PersistentData;
}

namespace Ombrel::Model::Gameplay {

enum class BoosterKind { Gold, Power, Shots, Sight, Orbs };

class Booster {
public:
    std::string name;                     // asset name
    std::string Localized_name;           // name term, and the booster's identity in the save
    std::string Localizable_description;  // term shown when won
    RemoteFloat DurationInMinutes;        // 0 or less: instant, applied once, never recorded
    std::string BoosterIcon;

    virtual ~Booster() = default;
    virtual BoosterKind Kind() const = 0;
    // Sets (never adds to) the effect; Unapply takes it out again.
    virtual void Apply(SaveFile::PersistentData&) const {}
    virtual void Unapply(SaveFile::PersistentData&) const {}

    bool IsTimed() const { return DurationInMinutes.Value() > 0.0f; }
};

}  // namespace Ombrel::Model::Gameplay
