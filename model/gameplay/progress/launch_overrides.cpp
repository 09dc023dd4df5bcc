/*
 * Writes the launch switches into a progress and reports whether that altered anything, so
 * applying the same switches again returns false and asks for no save.
 */
#include "model/gameplay/progress/launch_overrides.h"

namespace Ombrel::Model::Gameplay {

bool ApplyStartingStage(SaveFile::GameProgress& progress, const LaunchOverrides& overrides) {
    if (overrides.startingStage <= 0 || progress.currentStage == overrides.startingStage)
        return false;
    progress.currentStage = overrides.startingStage;
    return true;
}

bool ApplyWeaponUnlocks(SaveFile::GameProgress& progress, const GameConfig& config,
                        const LaunchOverrides& overrides) {
    if (!overrides.unlockWeapons)
        return false;
    bool changed = false;
    for (const auto& gun : config.Guns) {
        if (!gun)
            continue;
        auto& weapon = progress.GetWeaponProgress(gun->name);
        // Has to read the flag before the next line sets it, or no unlock would ever be reported.
        changed = changed || !weapon.Unlocked;
        weapon.Unlocked = true;
    }
    return changed;
}

}  // namespace Ombrel::Model::Gameplay
