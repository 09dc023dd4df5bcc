// boosters.h -- the booster kinds of the spin wheel and their lifecycle.
//
// Granting a timed booster records it as active with the local time and applies it; it runs
// until (minutes since activation) / DurationInMinutes reaches 1, when the match's check takes
// it out again. Apply sets a modifier; it never adds to one left by an earlier booster.
#pragma once

#include <vector>

#include "model/gameplay/booster.h"
#include "model/progress/date_time.h"

namespace Ombrel::Model::Gameplay {

class GoldBooster : public Booster {
public:
    RemoteFloat Multiplier;
    BoosterKind Kind() const override { return BoosterKind::Gold; }
    void Apply(SaveFile::PersistentData& data) const override;
    void Unapply(SaveFile::PersistentData& data) const override;
};

class PowerBooster : public Booster {
public:
    RemoteFloat Multiplier;
    BoosterKind Kind() const override { return BoosterKind::Power; }
    void Apply(SaveFile::PersistentData& data) const override;
    void Unapply(SaveFile::PersistentData& data) const override;
};

class ShotsBooster : public Booster {
public:
    RemoteInt ExtraShots;
    BoosterKind Kind() const override { return BoosterKind::Shots; }
    void Apply(SaveFile::PersistentData& data) const override;
    void Unapply(SaveFile::PersistentData& data) const override;
};

class SightBooster : public Booster {
public:
    BoosterKind Kind() const override { return BoosterKind::Sight; }
    void Apply(SaveFile::PersistentData& data) const override;
    void Unapply(SaveFile::PersistentData& data) const override;
};

// Instant: a lump of orbs, saved at once (through BoosterLifecycle's save).
class OrbsBooster : public Booster {
public:
    int Orbs = 0;
    BoosterKind Kind() const override { return BoosterKind::Orbs; }
    void Apply(SaveFile::PersistentData& data) const override;
};

struct BoosterLifecycle {
    // How boosters write the save. The loading state installs PersistentData::Save; until then
    // (and in tools) nothing is written. Tests install a counter.
    using SaveFunction = void (*)(SaveFile::PersistentData&);
    static void InstallSave(SaveFunction save);
    static void Save(SaveFile::PersistentData& data);

    // Records a timed booster as active at `now` (local time), applies it, saves.
    static void Grant(const Booster& booster, SaveFile::PersistentData& data,
                      SaveFile::DateTime now);
    // Minutes since activation over the duration: 0 at the start, 1 or more once expired.
    // A booster without a positive duration counts as expired, and so does one whose
    // activation lies more than two minutes after `now` (the clock was set back): a booster
    // never runs longer than its duration.
    static float ElapsedFraction(const Booster& booster, SaveFile::DateTime activation,
                                 SaveFile::DateTime now);
    // Takes out every expired active booster of `boosters` (the configuration's list); saves once
    // when any was removed. Returns how many were removed.
    static int RemoveExpired(const std::vector<Asset<Booster>>& boosters,
                             SaveFile::PersistentData& data, SaveFile::DateTime now);
};

}  // namespace Ombrel::Model::Gameplay
