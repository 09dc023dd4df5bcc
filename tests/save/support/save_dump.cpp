// save_dump.cpp -- see save_dump.h; mirrors Peer.Dump in peer/peer.cs.
#include "tests/save/support/save_dump.h"

#include <bit>
#include <cstdio>

namespace SaveTest {

using namespace Ombrel::Model::SaveFile;

namespace {

// Writes a save as text, one line per value, group or entry, so that two saves can be compared as
// strings. Names go out as the hex of their bytes and floats as bit patterns, so encoding and
// rounding cannot blur a difference. Null prints as "null" and an empty string as "s:", which
// keeps them apart. Dump calls these formatters in a fixed order; that order and the separators
// belong to the format shared with the peer.
std::string Hex(const std::optional<std::string>& s) {
    if (!s)
        return "null";
    std::string out = "s:";
    char buf[3];
    // The unsigned type matters: where char is signed, the byte c3 would widen to ffffffc3 and the
    // three-byte buffer would keep only "ff".
    for (unsigned char c : *s) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}
std::string Hex(const std::string& s) {
    return Hex(std::optional<std::string>(s));
}
std::string Bits(float f) {
    char buf[9];
    // Prints the bit pattern, so 1.5 gives 3fc00000 and negative zero gives 80000000, distinct
    // from plain zero. Eight digits and the terminator fill the buffer exactly.
    std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<std::uint32_t>(f));
    return buf;
}
std::string B(bool b) {
    return b ? "1" : "0";
}
std::string T(DateTime d) {
    return std::to_string(d.ticks) + ":" + std::to_string(static_cast<int>(d.kind));
}
std::string I(std::int32_t v) {
    return std::to_string(v);
}

}  // namespace

std::string Dump(const PersistentData& save) {
    std::string o;
    auto line = [&](const std::string& s) { o += s + "\n"; };
    line("lastSavedTime=" + T(save.lastSavedTime));
    const GameProgress& p = save.gameProgress;
    const std::string g = "gameProgress.";
    line(g + "levelCurrentTry=" + I(p.levelCurrentTry));
    line(g + "selectedGunId=" + Hex(p.selectedGunId));
    line(g + "coins=" + I(p.coins));
    line(g + "currentStage=" + I(p.currentStage));
    line(g + "wallLevel=" + I(p.wallLevel));
    line(g + "disableAds=" + B(p.disableAds));
    line(g + "Orbs=" + I(p.Orbs.Value()));
    line(g + "Coins=" + I(p.Coins.Value()));
    const auto& m = p.boosterModifiers;
    line(g + "boosterModifiers=" + Bits(m.PowerMultiplier) + "," + I(m.ExtraShots) + "," +
         Bits(m.GoldMultiplier) + "," + B(m.LaserSight));
    // Prints the key as well as the name inside the entry, so a disagreement between the two is
    // visible.
    for (const auto& [key, id] : p.ActiveBoosterIds()) {
        line(g + "activeBoosters[" + Hex(key) + "]=" + T(id.TimeOfActivation) + "," +
             Hex(id.BoosterName));
    }
    line(g + "bulletsLevel=" + I(p.bulletsLevel));
    line(g + "selectedCharacterId=" + Hex(p.selectedCharacterId));
    line(g + "lastDayPlay=" + T(p.lastDayPlay));
    line(g + "consecutiveDaysPlayed=" + I(p.consecutiveDaysPlayed));
    line(g + "currentGameMode=" + I(static_cast<std::int32_t>(p.currentGameMode)));
    line(g + "availableGunUnlocks=" + I(p.availableGunUnlocks));
    line(g + "availableBulletUpgrades=" + I(p.availableBulletUpgrades));
    line(g + "maxChallengeStage=" + I(p.maxChallengeStage));
    line(g + "lastChallengeStage=" + I(p.lastChallengeStage));
    for (const auto& [key, w] : p.weaponProgress) {
        line(g + "weaponProgress[" + Hex(key) + "]=" + B(w.Unlocked) + "," + B(w.HasBeenUsed) +
             "," + I(w.powerLevel) + "," + I(w.extraShots) + "," + I(w.level));
    }
    // The ten flags are joined without separators, so a position is all that identifies a flag.
    // With only BasicGameplay, FasterBalls and UpgradeWall set, the line ends in 1010001000.
    const auto& t = p.tutorialProgress;
    line(g + "tutorialProgress=" + B(t.BasicGameplay) + B(t.LoseCondition) + B(t.FasterBalls) +
         B(t.SpendMoney) + B(t.UpgradeWeapon) + B(t.PlayAgain) + B(t.UpgradeWall) +
         B(t.UseRocketBackup) + B(t.UseBomberBackup) + B(t.Shield));
    for (const auto& [key, c] : p.characterProgress) {
        line(g + "characterProgress[" + Hex(key) + "]=" + B(c.Unlocked) + "," + B(c.HasBeenUsed));
    }
    line("preferences=" + Bits(save.preferences.SFXVolume) + "," +
         Bits(save.preferences.MusicVolume));
    for (const auto& [key, value] : save.stats.stats)
        line("stats[" + Hex(key) + "]=" + I(value));
    return o;
}

}  // namespace SaveTest
