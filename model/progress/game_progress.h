// game_progress.h -- everything the game remembers of a player's progress.
//
// Plain data: screens and the match change the fields directly. Field order is the save order.
// Members that older records may lack are repaired by Migrate, which both readers run.
#pragma once

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/util/observable.h"
#include "model/progress/booster_modifiers.h"
#include "model/progress/character_progress.h"
#include "model/progress/date_time.h"
#include "model/progress/game_mode.h"
#include "model/progress/string_map.h"
#include "model/progress/timed_booster.h"
#include "model/progress/tutorial_progress.h"
#include "model/progress/weapon_progress.h"

namespace Ombrel::Model::SaveFile {

// Anything with the booster's identity (the configuration's Booster).
template <typename B>
concept NamedBooster = requires(const B& b) {
    { b.Localized_name } -> std::convertible_to<std::string_view>;
};

class GameProgress {
public:
    static constexpr std::string_view kDefaultGunId = "Submachine Gun";
    static constexpr std::string_view kDefaultCharacterId = "Dash";
    static constexpr std::int32_t kLegacyStartingCoins = 900;
    // currentStage of a record that has not been set up by the loading state yet.
    static constexpr std::int32_t kStageNotSetUp = -1;

    std::int32_t levelCurrentTry = 0;  // attempts at the current stage
    std::optional<std::string> selectedGunId = std::string(kDefaultGunId);
    std::int32_t coins =
        kLegacyStartingCoins;  // coins as stored before Coins; only Migrate reads it
    std::int32_t currentStage = kStageNotSetUp;  // next stage, from 0 (shown + 1)
    std::int32_t wallLevel = 0;
    bool disableAds = false;
    Util::Observable<int> Orbs{0};
    Util::Observable<int> Coins{0};
    BoosterModifiers boosterModifiers;
    // (activeBoosters sits here in the save order; it is private, see below)
    std::int32_t bulletsLevel = 0;
    std::optional<std::string> selectedCharacterId = std::string(kDefaultCharacterId);
    DateTime lastDayPlay = DateTime::MinValue();  // local calendar date of the last counted day
    std::int32_t consecutiveDaysPlayed = 0;
    GameMode currentGameMode = GameMode::Regular;
    std::int32_t availableGunUnlocks = 0;
    std::int32_t availableBulletUpgrades = 0;
    std::int32_t maxChallengeStage = 0;
    std::int32_t lastChallengeStage = 0;
    StringMap<WeaponProgress> weaponProgress;  // keyed by weapon id (asset name)
    TutorialProgress tutorialProgress;
    StringMap<CharacterProgress> characterProgress;  // keyed by character id (asset name)

    // The record of a weapon, created (locked, level 1) and added when missing.
    WeaponProgress& GetWeaponProgress(std::string_view weaponId);
    CharacterProgress& GetCharacterProgress(std::string_view characterId);
    std::vector<std::string> GetUnlockedWeaponIds() const;
    std::vector<std::string> GetUnlockedCharacterIds() const;
    StringMap<WeaponProgress>& AllWeapons() { return weaponProgress; }
    const StringMap<WeaponProgress>& AllWeapons() const { return weaponProgress; }
    StringMap<CharacterProgress>& AllCharacters() { return characterProgress; }
    const StringMap<CharacterProgress>& AllCharacters() const { return characterProgress; }

    // Active timed boosters, keyed by the booster's Localized_name. Adding one that is already
    // active keeps the first entry (the spin wheel only offers inactive boosters).
    template <NamedBooster B>
    void AddBooster(const B& booster, DateTime date) {
        AddBoosterNamed(booster.Localized_name, date);
    }
    template <NamedBooster B>
    void RemoveBooster(const B& booster) {
        RemoveBoosterNamed(booster.Localized_name);
    }
    template <NamedBooster B>
    bool IsBoosterActive(const B& booster) const {
        return IsBoosterActiveNamed(booster.Localized_name);
    }
    void AddBoosterNamed(std::string_view name, DateTime date);
    void RemoveBoosterNamed(std::string_view name);
    bool IsBoosterActiveNamed(std::string_view name) const;

    // One TimedBooster per active entry, in order, resolved against `boosters` (the
    // configuration's list: pointer-like elements to boosters); entries whose name matches no
    // booster are left out (and stay saved).
    // (The game passes Constants::Config->Boosters and gets TimedBooster back.)
    template <typename BoosterList>
    auto GetActiveBoosters(const BoosterList& boosters) const {
        using Pointer = std::remove_cvref_t<decltype(*std::begin(boosters))>;
        using B = std::remove_const_t<typename std::pointer_traits<Pointer>::element_type>;
        std::vector<BasicTimedBooster<B>> active;
        for (const auto& [key, id] : _activeBoosters) {
            if (!id.BoosterName)
                continue;
            for (const auto& booster : boosters) {
                if (booster && std::string_view(booster->Localized_name) == *id.BoosterName) {
                    active.push_back({id.TimeOfActivation, booster});
                    break;
                }
            }
        }
        return active;
    }

    const StringMap<TimedBoosterId>& ActiveBoosterIds() const { return _activeBoosters; }

    // Which optional members a stored record lacked (the readers fill it in).
    struct MissingMembers {
        bool Orbs = false;
        bool Coins = false;
        bool boosterModifiers = false;
    };
    // Repairs a record just read: missing currencies and modifiers get their values, a missing
    // character id becomes "Dash". Missing dictionaries already read as empty.
    void Migrate(const MissingMembers& missing);

private:
    friend struct SaveRecordAccess;
    StringMap<TimedBoosterId> _activeBoosters;
};

// The serializers' way to the private members of the records.
struct SaveRecordAccess {
    static StringMap<TimedBoosterId>& ActiveBoosters(GameProgress& p) { return p._activeBoosters; }
};

}  // namespace Ombrel::Model::SaveFile
