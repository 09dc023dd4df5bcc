// mode_configs.h -- the smaller records of the game configuration: match tunables, adverts,
// tutorials, daily rewards and the three special modes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "model/config/remote/remote_values.h"
#include "model/gameplay/asset.h"
#include "model/gameplay/bullets_display_config.h"
#include "model/gameplay/enemy_spawn_pattern.h"
#include "model/gameplay/wave_and_spawn_pattern.h"

namespace Ombrel::Model {

using Gameplay::Asset;
using Gameplay::RemoteFloat;
using Gameplay::RemoteInt;
using Gameplay::RemoteString;

struct InGameSettings {
    RemoteInt MaxRevivesInGame;  // revive adverts offered while revives are fewer
    RemoteInt WallHealthAfterRevive;
    RemoteInt BackupRocketsAvailableAfterStage;  // its tutorial runs on exactly this stage
    RemoteInt BackupBomberAvailableAfterStage;
    RemoteInt CycleGraphicsEveryNStages;
    RemoteInt BackupOrbCost;
    RemoteInt RocketUsesPerStage;
    RemoteInt BomberUsesPerStage;
    RemoteInt MaxAdsForBackupPerStage;
    float VictorySlowMotionTimeScale = 0.2f;
    // Ascending `waveNumber`, never empty (the loader refuses both).
    std::vector<Ombrel::Gameplay::WaveAndSpawnPattern> SpawnPatterns;

    // The entry whose range [waveNumber, next waveNumber) holds the stage; stages before the
    // first entry or from the last one on get the last pattern. Throws std::logic_error
    // when the table is empty.
    const Gameplay::EnemySpawnPattern& FindSpawnPattern(int stage) const;
};

struct TutorialsConfig {
    float WaitBeforeShowingDestroyBulletsTip = 0.0f;  // seconds
    float WaitBeforeShowingSpendMoney = 0.0f;         // seconds
    // Localisation term keys.
    std::string FirstAppOpeningPopup1;
    std::string FirstAppOpeningPopup2;
    std::string FirstAppOpeningPopup3;
    std::string LoseCondition;
    std::string FasterBalls;
    std::string UpgradeScreenPopup1;
    std::string UpgradeScreenPopup2;
    std::string UpgradeScreenPopup3;
    std::string HEALTH_UPGRADE;
};

// Placement names handed over with each rewarded advert request.
struct AdConfig {
    std::string MatchEndRevive;
    std::string DoubleReward;
    std::string BoosterWheel;
    std::string CallBackup;
    // 0 switches interstitials off.
    RemoteInt NumberOfStagesBeforeInterstitial;
};

struct DailyRewardConfig {
    RemoteInt Day1Gold;
    RemoteInt Day2Gold;
    RemoteInt Day3Gold;
    RemoteInt Day4Gold;
    RemoteInt Day5Gold;
};

struct EmergencyModeConfig {
    RemoteFloat MinTimeToWait;  // seconds
    RemoteFloat MaxTimeToWait;
    RemoteFloat TimeInEmergencyMode;
    RemoteFloat CooldownTime;
    RemoteFloat GoldMultiplier;
};

struct ChallengesModeConfig {
    Asset<Gameplay::ChallengesEnemySpawnPattern> SpawnPattern;
    RemoteInt AvailableAfterStage;  // toggle shown when the current stage is greater
    RemoteInt ShotCount;            // shots per challenge round
};

struct EndlessModeConfig {
    Asset<Gameplay::EnemySpawnPattern> SpawnPattern;
    RemoteInt AvailableAfterStage;
};

struct DisplayConfig {
    Gameplay::BulletsDisplayConfig BulletsDisplayConfig;
    std::vector<engine::Color> EnemyColorCycle;
};

}  // namespace Ombrel::Model
