// level_rewards.cpp -- granting and replaying the stage rewards.
#include "model/gameplay/rewards/level_rewards.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "model/config/game/game_config.h"
#include "model/config/remote/remote_lookup.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Model::Gameplay {
namespace {

using SaveFile::GameProgress;
using SaveFile::WeaponProgress;

// These strings are the keys handed to the progress lookups below, so they must match the ids in
// the save exactly.
constexpr std::string_view kStarterGun = "Submachine Gun";
constexpr std::string_view kStarterCharacter = "Dash";
constexpr std::string_view kOtherCharacters[] = {"Trix", "Kripp"};

struct GunAndProgress {
    Asset<Gun> gun;
    WeaponProgress* progress;  // stable: the save's map keeps values in place

    bool CanTakeShot() const {
        // The strict comparison keeps the total within the maximum: with 3 base shots and a
        // maximum of 6, a gun holding 2 extra shots (5 < 6) takes one more, and one holding 3 does
        // not.
        return gun->baseShots.Value() + progress->extraShots < gun->maxShots.Value();
    }
};

// A weapon the configuration no longer has (an old save, a renamed gun) is left out of the shot
// rewards instead of stopping the game at start-up.
Asset<Gun> FindGun(const GameConfig& config, const std::string& id) {
    if (config.HasGun(id))
        return config.GetGun(id);
    engine::Log::Warning("Level rewards: weapon \"" + id +
                         "\" of the save is not configured; it gets no shots");
    return nullptr;
}

// The unlocked guns the configuration knows, in the order their entries were made.
std::vector<GunAndProgress> UnlockedGuns(GameProgress& progress, const GameConfig& config) {
    std::vector<GunAndProgress> guns;
    for (const std::string& id : progress.GetUnlockedWeaponIds()) {
        if (Asset<Gun> gun = FindGun(config, id))
            guns.push_back({gun, &progress.GetWeaponProgress(id)});
    }
    return guns;
}

// Where a stage past the list puts its extra shot: the gun with the fewest extra shots that can
// take one, the earlier of equals; null when all are full. The victory screen and the replay at
// start-up both go by it, so a relaunch rebuilds exactly the shots the victories gave.
const GunAndProgress* TakesTheExtraShot(const std::vector<GunAndProgress>& guns) {
    // The result points into `guns`, so the caller's vector must stay alive and unchanged while it
    // is used.
    const GunAndProgress* chosen = nullptr;
    for (const GunAndProgress& g : guns) {
        // Strictly fewer is needed to replace the choice, which is what lets the earlier gun win a
        // tie. With extra shots 2, 1, 1 and room in all three guns, the second is chosen; once it
        // has 2, the third is next.
        if (g.CanTakeShot() && (!chosen || g.progress->extraShots < chosen->progress->extraShots))
            chosen = &g;
    }
    return chosen;
}

// An entry that is already unlocked is left entirely alone, including its HasBeenUsed flag.
void UnlockAndUse(GameProgress& progress, std::string_view characterOrGun, bool isGun) {
    if (isGun) {
        auto& entry = progress.GetWeaponProgress(characterOrGun);
        if (!entry.Unlocked) {
            entry.Unlocked = true;
            entry.HasBeenUsed = true;
        }
    } else {
        auto& entry = progress.GetCharacterProgress(characterOrGun);
        if (!entry.Unlocked) {
            entry.Unlocked = true;
            entry.HasBeenUsed = true;
        }
    }
}

// Empty parts are kept, because the position of a part is its stage: "a;;b" gives three parts, and
// an empty text gives one empty part. The result therefore has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        // After a trailing separator `start` equals the text's length, which find and substr both
        // accept; the next turn adds an empty last part and returns.
        start = end + 1;
    }
}

}  // namespace

RewardInfo ShotReward::GiveReward(GameProgress& progress, int /*stage*/) const {
    if (!gun)
        return {};
    // The first grant of a gun unlocks it and later ones add shots, so the outcome depends on what
    // was granted before. maxShots is not consulted here; that test belongs to the choice made
    // past the list.
    auto& entry = progress.GetWeaponProgress(gun->name);
    const char* term = NEW_WEAPON_TERM;
    if (entry.Unlocked) {
        entry.extraShots += 1;
        term = PLUS_SHOT_TERM;
    } else {
        entry.Unlocked = true;
    }
    RewardInfo info;
    info.icon = gun->icon;
    info.message = engine::Localisation::Shared().Translate(term, term);
    return info;
}

RewardInfo LevelRewards::GetReward(GameProgress& progress, const GameConfig& config) const {
    const int k = progress.currentStage;
    // Must come before the cast below: a negative stage turned into size_t would look like one far
    // past the list and earn an extra shot.
    if (k < 0)
        return {};
    if (static_cast<std::size_t>(k) < Rewards.size())
        return Rewards[k].GiveReward(progress, k);

    // Kept in a local because `chosen` points into it.
    const std::vector<GunAndProgress> guns = UnlockedGuns(progress, config);
    const GunAndProgress* chosen = TakesTheExtraShot(guns);
    if (!chosen)
        return {};
    // The chosen gun is already unlocked, so this takes the extra-shot branch and returns that
    // branch's icon and message.
    return ShotReward{chosen->gun}.GiveReward(progress, k);
}

// Grants go through the same ShotReward and TakesTheExtraShot as GetReward, and must keep doing
// so: a rule changed in only one of them would make the shots differ after a relaunch.
void LevelRewards::GiveAllRewards(GameProgress& progress, const GameConfig& config) const {
    UnlockAndUse(progress, kStarterCharacter, false);
    for (std::string_view other : kOtherCharacters) {
        // Unlike the starter, these characters are unlocked without being marked as used.
        auto& entry = progress.GetCharacterProgress(other);
        if (!entry.Unlocked)
            entry.Unlocked = true;
    }
    UnlockAndUse(progress, kStarterGun, true);

    // Clearing the weapons first makes the replay repeatable; without it each run would add the
    // same shots again. Characters and HasBeenUsed are not reset.
    for (auto [id, entry] : progress.AllWeapons()) {
        entry.Unlocked = false;
        entry.extraShots = 0;
    }

    // Past the list nothing unlocks, so the unlocked guns are taken once.
    std::vector<GunAndProgress> guns;
    bool gunsTaken = false;
    // The bound is inclusive because index i is the reward for reaching stage i. For a list naming
    // guns A, A, B and currentStage 2, the replay ends with A unlocked with one extra shot and B
    // unlocked with none.
    for (int i = 0; i <= progress.currentStage; ++i) {
        if (static_cast<std::size_t>(i) < Rewards.size()) {
            Rewards[i].GiveReward(progress, i);
            continue;
        }
        if (!gunsTaken) {
            gunsTaken = true;
            guns = UnlockedGuns(progress, config);
        }
        const GunAndProgress* chosen = TakesTheExtraShot(guns);
        if (!chosen)
            return;  // every gun is full
        // `progress` points at the save's own entry, so the next turn's choice already sees this
        // shot although `guns` is not rebuilt.
        chosen->progress->extraShots += 1;
    }
}

// Does no parsing itself: the list is empty until InitRewards, GetRewardNew or GiveAllRewardsNew
// has run. A later InitRewards refills the same vector, which invalidates references to its
// elements.
const std::vector<Asset<Rewards::Reward>>& LevelRewards::AllRewards() const {
    return _rewards;
}

// Turns the remote string into one reward per stage. "coins_small;gun_shotgun,coins_big;;" makes
// four slots: the first name, then gun_shotgun or, if the catalogue lacks it, coins_big, then two
// empty entries that fall back to DefaultReward unless a catalogue name is itself empty.
void LevelRewards::InitRewards() const {
    _rewards.clear();
    for (const std::string& entry : Split(RewardsList.Value(), ';')) {
        Asset<Rewards::Reward> chosen;
        for (const std::string& alternative : Split(entry, ',')) {
            // Alternatives are tried in the order of the text, so the first one the catalogue
            // knows wins. Null catalogue slots are skipped before their name is read.
            auto it = std::find_if(
                AvailableRewards.begin(), AvailableRewards.end(),
                [&](const Asset<Rewards::Reward>& r) { return r && r->name == alternative; });
            if (it != AvailableRewards.end()) {
                chosen = *it;
                break;
            }
        }
        if (!chosen)
            chosen = DefaultReward;
        RemoteLookup::DebugLine("Reward:" + (chosen ? chosen->name : std::string()));
        // Pushed even when it is null (no match and no default), so that later stages keep their
        // index.
        _rewards.push_back(chosen);
    }
}

Asset<Rewards::Reward> LevelRewards::GetRewardNew(GameProgress& progress,
                                                  const GameConfig& /*config*/) const {
    // Parsing yields at least one slot, so an empty list can only mean that it has not been parsed
    // yet.
    if (_rewards.empty())
        InitRewards();
    const int k = progress.currentStage;
    Asset<Rewards::Reward> reward =
        k >= 0 && static_cast<std::size_t>(k) < _rewards.size() ? _rewards[k] : DefaultReward;
    // With neither a listed reward nor a default, nothing is granted and the caller gets null.
    if (!reward)
        return nullptr;
    reward->GiveReward(progress);
    RemoteLookup::DebugLine("<color=red>REWARD FOR LEVEL " + std::to_string(k + 1) + ":</color> " +
                            reward->name + " - " + reward->message);
    return reward;
}

void LevelRewards::GiveAllRewardsNew(GameProgress& progress, const GameConfig& /*config*/) const {
    if (_rewards.empty())
        InitRewards();
    UnlockAndUse(progress, kStarterCharacter, false);
    UnlockAndUse(progress, kStarterGun, true);
    // Stops at the end of the list: DefaultReward is not replayed for the stages past it.
    for (int i = 0; i <= progress.currentStage && static_cast<std::size_t>(i) < _rewards.size();
         ++i) {
        const Rewards::Reward* reward = _rewards[i].get();
        // Only unlocks are replayed, since granting them twice changes nothing; coins and tokens
        // add up and would be paid again on each replay. A null slot fails both casts and is
        // skipped.
        if (dynamic_cast<const Rewards::GunReward*>(reward) ||
            dynamic_cast<const Rewards::CharacterReward*>(reward)) {
            reward->GiveReward(progress);
        }
    }
}

}  // namespace Ombrel::Model::Gameplay
