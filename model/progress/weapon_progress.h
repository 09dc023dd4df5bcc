// weapon_progress.h -- what the player has of one weapon.
#pragma once

#include <cstdint>

namespace Ombrel::Model::SaveFile {

class WeaponProgress {
public:
    bool Unlocked = false;
    bool HasBeenUsed = false;
    std::int32_t powerLevel = 0;  // the player sees powerLevel + 1
    std::int32_t extraShots = 0;  // from shot rewards
    std::int32_t level = 1;       // stored records may lack it (0); nothing reads it

    // Runs after a reader made this record.
    void Migrate() {
        if (level == 0)
            level = 1;
    }

    friend bool operator==(const WeaponProgress&, const WeaponProgress&) = default;
};

}  // namespace Ombrel::Model::SaveFile
