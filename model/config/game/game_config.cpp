// game_config.cpp -- id lookups, costs and remote reads of the game configuration.
#include "model/config/game/game_config.h"

#include <cmath>
#include <stdexcept>

#include "model/config/remote/remote_lookup.h"
#include "model/gameplay/saturating.h"

namespace Ombrel::Model {
namespace {

template <typename T>
void AddUnique(std::map<std::string, Asset<T>>& map, const Asset<T>& item) {
    // emplace leaves the map as it was when the name is taken, so the first asset stays and the
    // repeat is reported.
    if (!map.emplace(item->name, item).second) {
        throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                    item->name);
    }
}

template <typename T>
Asset<T> Lookup(const std::map<std::string, Asset<T>>& map, const std::string& id) {
    auto it = map.find(id);
    if (it == map.end())
        throw std::out_of_range("The given key '" + id + "' was not present in the dictionary.");
    return it->second;
}

// The floor in single precision, then the sum pinned to the int range (remote values can be
// anything).
// A price: pinned to the int range, never below 0.
std::int32_t BasePlusFloor(std::int32_t base, float extra) {
    return Gameplay::SaturatePrice(static_cast<double>(base) + std::floor(extra));
}

}  // namespace

// Both maps are emptied first, so a second call, or a call on a copy whose source was already
// initialised, does not collide with its own earlier entries. A repeated name throws midway and
// leaves the lookups partly filled.
void GameConfig::Initialize() {
    _guns.clear();
    for (const auto& gun : Guns)
        AddUnique(_guns, gun);
    _characters.clear();
    for (const auto& character : Characters)
        AddUnique(_characters, character);
}

Asset<Gameplay::Gun> GameConfig::GetGun(const std::string& gunId) const {
    return Lookup(_guns, gunId);
}

Asset<Gameplay::Character> GameConfig::GetCharacter(const std::string& characterId) const {
    return Lookup(_characters, characterId);
}

// With base cost 100, multiplier 1.5 and level 3, extra is 4.5, its floor is 4 and the cost is
// 104.
std::int32_t GameConfig::GetBulletsUpgradeCost(int bulletsLevel) const {
    float extra = BulletsUpgradeMultiplier.Value() * static_cast<float>(bulletsLevel);
    return BasePlusFloor(BulletsUpgradeBaseCost.Value(), extra);
}

// A weaponCount of 1 makes extra 0 and gives the base cost itself. With base 200 and multiplier
// 50.5, a count of 4 gives 151.5, floored to 151, and so 351.
std::int32_t GameConfig::GetUnlockRandomWeaponCost(int weaponCount) const {
    float extra = UnlockRandomWeaponMultiplier.Value() * static_cast<float>(weaponCount - 1);
    return BasePlusFloor(UnlockRandomWeaponBaseCost.Value(), extra);
}

std::int32_t GameConfig::RemoteInt(const std::string& name, std::int32_t def) const {
    return RemoteLookup::Int(name, def);
}

float GameConfig::RemoteFloat(const std::string& name, float def) const {
    return RemoteLookup::Float(name, def);
}

std::string GameConfig::RemoteString(const std::string& name, const std::string& def) const {
    return RemoteLookup::String(name, def);
}

const Gameplay::EnemySpawnPattern& InGameSettings::FindSpawnPattern(int stage) const {
    if (SpawnPatterns.empty())
        throw std::logic_error("InGameSettings.SpawnPatterns is empty");
    const std::size_t n = SpawnPatterns.size();
    // The bound i + 1 < n keeps the look at the next entry inside the table. With waveNumbers 1,
    // 10 and 20, stage 12 matches at i = 1 because 10 <= 12 < 20; stage 25 matches no pair and
    // falls through to the last entry.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (SpawnPatterns[i].waveNumber <= stage && SpawnPatterns[i + 1].waveNumber > stage) {
            return *SpawnPatterns[i].pattern;
        }
    }
    return *SpawnPatterns[n - 1].pattern;
}

}  // namespace Ombrel::Model
