// boosters.cpp -- booster effects on the saved modifiers, and their lifecycle.
#include "model/gameplay/rewards/boosters.h"

#include <cstdint>

#include "model/gameplay/saturating.h"
#include "model/progress/persistent_data.h"

namespace Ombrel::Model::Gameplay {
namespace {

constexpr double kTicksPerMinute = 60.0 * static_cast<double>(SaveFile::DateTime::kTicksPerSecond);
// How far the clock may step back before a running booster counts as expired.
constexpr std::int64_t kClockJitterTicks = 120 * SaveFile::DateTime::kTicksPerSecond;

std::int64_t UtcTicks(SaveFile::DateTime t) {
    return t.kind == SaveFile::DateTimeKind::Utc ? t.ticks : t.ToUniversalTime().ticks;
}

BoosterLifecycle::SaveFunction& InstalledSave() {
    static BoosterLifecycle::SaveFunction save = nullptr;
    return save;
}

SaveFile::BoosterModifiers& Modifiers(SaveFile::PersistentData& data) {
    return data.gameProgress.boosterModifiers;
}

}  // namespace

void GoldBooster::Apply(SaveFile::PersistentData& data) const {
    Modifiers(data).GoldMultiplier = Multiplier.Value();
}
void GoldBooster::Unapply(SaveFile::PersistentData& data) const {
    Modifiers(data).GoldMultiplier = 1.0f;
}

void PowerBooster::Apply(SaveFile::PersistentData& data) const {
    Modifiers(data).PowerMultiplier = Multiplier.Value();
}
void PowerBooster::Unapply(SaveFile::PersistentData& data) const {
    Modifiers(data).PowerMultiplier = 1.0f;
}

void ShotsBooster::Apply(SaveFile::PersistentData& data) const {
    Modifiers(data).ExtraShots = ExtraShots.Value();
}
void ShotsBooster::Unapply(SaveFile::PersistentData& data) const {
    Modifiers(data).ExtraShots = 0;
}

void SightBooster::Apply(SaveFile::PersistentData& data) const {
    Modifiers(data).LaserSight = true;
}
void SightBooster::Unapply(SaveFile::PersistentData& data) const {
    Modifiers(data).LaserSight = false;
}

void OrbsBooster::Apply(SaveFile::PersistentData& data) const {
    auto& orbs = data.gameProgress.Orbs;
    orbs.SetValue(CurrencySum(orbs.Value(), Orbs));
    BoosterLifecycle::Save(data);
}

void BoosterLifecycle::InstallSave(SaveFunction save) {
    InstalledSave() = save;
}

void BoosterLifecycle::Save(SaveFile::PersistentData& data) {
    if (InstalledSave())
        InstalledSave()(data);
}

void BoosterLifecycle::Grant(const Booster& booster, SaveFile::PersistentData& data,
                             SaveFile::DateTime now) {
    if (booster.IsTimed())
        data.gameProgress.AddBooster(booster, now);
    booster.Apply(data);
    Save(data);
}

float BoosterLifecycle::ElapsedFraction(const Booster& booster, SaveFile::DateTime activation,
                                        SaveFile::DateTime now) {
    const float duration = booster.DurationInMinutes.Value();
    if (duration <= 0.0f)
        return 1.0f;
    // In UTC, so a daylight-saving change neither adds nor takes an hour.
    std::int64_t elapsed = UtcTicks(now) - UtcTicks(activation);
    if (elapsed < 0) {
        // The clock went back: how long the booster really ran is unknown, so it ends rather
        // than run past its duration. A small step back (a clock being corrected) is jitter.
        if (-elapsed > kClockJitterTicks)
            return 1.0f;
        elapsed = 0;
    }
    const double minutes = static_cast<double>(elapsed) / kTicksPerMinute;
    return static_cast<float>(minutes) / duration;
}

int BoosterLifecycle::RemoveExpired(const std::vector<Asset<Booster>>& boosters,
                                    SaveFile::PersistentData& data, SaveFile::DateTime now) {
    int removed = 0;
    for (const auto& active : data.gameProgress.GetActiveBoosters(boosters)) {
        if (ElapsedFraction(*active.Booster, active.TimeOfActivation, now) < 1.0f)
            continue;
        active.Booster->Unapply(data);
        data.gameProgress.RemoveBooster(*active.Booster);
        ++removed;
    }
    if (removed > 0)
        Save(data);
    return removed;
}

}  // namespace Ombrel::Model::Gameplay
