// game_progress.cpp -- lookups, active boosters and the repair of stored records.
#include "model/progress/game_progress.h"

namespace Ombrel::Model::SaveFile {

namespace {

// Works for any record type with an Unlocked flag. The keys are copied out in the map's own order,
// and no record is added.
template <typename V>
std::vector<std::string> UnlockedKeys(const StringMap<V>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        if (value.Unlocked)
            keys.push_back(key);
    }
    return keys;
}

}  // namespace

WeaponProgress& GameProgress::GetWeaponProgress(std::string_view weaponId) {
    // Asking for an unknown id adds a default record, so even a plain lookup can change what gets
    // saved.
    return weaponProgress.GetOrAdd(weaponId, [] { return WeaponProgress{}; });
}

CharacterProgress& GameProgress::GetCharacterProgress(std::string_view characterId) {
    return characterProgress.GetOrAdd(characterId, [] { return CharacterProgress{}; });
}

std::vector<std::string> GameProgress::GetUnlockedWeaponIds() const {
    return UnlockedKeys(weaponProgress);
}

std::vector<std::string> GameProgress::GetUnlockedCharacterIds() const {
    return UnlockedKeys(characterProgress);
}

void GameProgress::AddBoosterNamed(std::string_view name, DateTime date) {
    // The name goes in as the key and again inside the entry: removal and the active check go by
    // the key, while GetActiveBoosters matches the entry's BoosterName.
    _activeBoosters.Add(name, TimedBoosterId(date, std::string(name)));
}

void GameProgress::RemoveBoosterNamed(std::string_view name) {
    _activeBoosters.Remove(name);
}

bool GameProgress::IsBoosterActiveNamed(std::string_view name) const {
    return _activeBoosters.Contains(name);
}

// Meant to run once, straight after reading: a repeat with the same flags would set Orbs back to 0
// and Coins back to the older balance.
void GameProgress::Migrate(const MissingMembers& missing) {
    if (missing.Coins)
        Coins = Util::Observable<int>(coins);
    if (missing.Orbs)
        Orbs = Util::Observable<int>(0);
    if (missing.boosterModifiers)
        boosterModifiers = BoosterModifiers{};
    // Tested on the value itself, since MissingMembers has no flag for it; an id that is present
    // is kept, even an empty one.
    if (!selectedCharacterId)
        selectedCharacterId = std::string(kDefaultCharacterId);
}

}  // namespace Ombrel::Model::SaveFile
