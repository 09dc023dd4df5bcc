// rules.h -- the formulas that turn data and upgrade levels into enemy health, bullet power
// and shot count. All computed in single precision.
#pragma once

#include <cstdint>

namespace Ombrel::Gameplay {

class Rules {
public:
    // Installs the live booster modifiers of the loaded progress (anything with the fields
    // `PowerMultiplier` and `ExtraShots`); later changes to them take effect at once. The
    // object must outlive its installation: call ClearModifiers before it goes away.
    template <typename Modifiers>
    static void SetModifiers(const Modifiers& modifiers) {
        _powerMultiplier = &modifiers.PowerMultiplier;
        _extraShots = &modifiers.ExtraShots;
    }
    // Back to no boosters: power factor 1, no extra shots.
    static void ClearModifiers();

    // round(stageMultiplier ^ stage * baseHealth), halves to even; capped at the int range.
    static int MonsterHealth(int baseHealth, float stageMultiplier, int stage);
    // ceil(booster power factor * (BasePower + PowerMultiplier * upgradedPower)).
    static int BulletPower(int BasePower, int PowerMultiplier, int upgradedPower);
    // Booster extra shots + min(baseShots + upgradedShots, maxShots): boosters pass the cap.
    static int NumberOfShots(int baseShots, int upgradedShots, int maxShots);

    static float PowerMultiplier() { return _powerMultiplier ? *_powerMultiplier : 1.0f; }
    static std::int32_t ExtraShots() { return _extraShots ? *_extraShots : 0; }

private:
    static inline const float* _powerMultiplier = nullptr;
    static inline const std::int32_t* _extraShots = nullptr;
};

}  // namespace Ombrel::Gameplay
