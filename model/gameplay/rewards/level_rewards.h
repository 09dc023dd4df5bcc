// level_rewards.h -- what a player receives for reaching each stage.
//
// The live system is a list of shot rewards by stage: each names a gun that is unlocked when
// still locked, or gains one extra shot when already owned; past the list every stage gives one
// extra shot to the unlocked gun with the fewest that can take one (the earlier unlocked of
// equals). The list is replayed from the start at every application start by the same rule, so
// unlocks and extra shots are a pure function of the stage and the list. A second,
// item-based catalogue can be driven by a remote string.
#pragma once

#include <string>
#include <vector>

#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/gun.h"
#include "model/gameplay/rewards/reward.h"

namespace Ombrel::Model {
class GameConfig;
}

namespace Ombrel::Model::Gameplay {

// What a screen shows about a granted reward; both empty: nothing to show.
struct RewardInfo {
    std::string icon;
    std::string message;  // already translated (the term itself when it has no text)
    bool IsEmpty() const { return icon.empty() && message.empty(); }
};

class ShotReward {
public:
    // Terms of the two outcomes.
    static constexpr const char* PLUS_SHOT_TERM = "victory_screen_plus_shot_string";
    static constexpr const char* NEW_WEAPON_TERM = "upgrade_screen_new_weapon_notation";

    Asset<Gun> gun;

    ShotReward Clone() const { return ShotReward{gun}; }
    // Unlocks the gun, or gives it one extra shot when already unlocked. `stage` is not used.
    RewardInfo GiveReward(SaveFile::GameProgress& progress, int stage) const;
};

class LevelRewards {
public:
    std::vector<Asset<Rewards::Reward>> AvailableRewards;  // the catalogue the remote list names
    Asset<Rewards::Reward> DefaultReward;  // past the item list, and for unknown names
    // ";" between stages, "," between alternative names: "coins_small;gun_shotgun,coins_big;;"
    RemoteString RewardsList;
    std::vector<ShotReward> Rewards;  // index k: the reward for reaching stage k

    LevelRewards() = default;
    LevelRewards(const LevelRewards&) = delete;  // one per configuration asset, shared by copies
    LevelRewards& operator=(const LevelRewards&) = delete;

    // Grants and describes the reward for reaching progress.currentStage (already incremented).
    RewardInfo GetReward(SaveFile::GameProgress& progress, const GameConfig& config) const;
    // Rebuilds unlocks and extra shots from scratch for stages 0 to currentStage.
    void GiveAllRewards(SaveFile::GameProgress& progress, const GameConfig& config) const;

    // The parsed item sequence (built on first use, then kept for the run).
    const std::vector<Asset<Rewards::Reward>>& AllRewards() const;
    void InitRewards() const;
    // Grants and returns the item reward for currentStage.
    Asset<Rewards::Reward> GetRewardNew(SaveFile::GameProgress& progress,
                                        const GameConfig& config) const;
    // Replays the gun and character unlocks of the item sequence up to currentStage.
    void GiveAllRewardsNew(SaveFile::GameProgress& progress, const GameConfig& config) const;

private:
    mutable std::vector<Asset<Rewards::Reward>> _rewards;
};

}  // namespace Ombrel::Model::Gameplay
