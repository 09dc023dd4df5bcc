// analytics.h -- the game's catalogue of analytics events: one operation per event,
// each building its parameters (in a fixed order, values as text) and handing them to
// the services root's analytics pipeline. Every event ends with the experiment pair.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/platform/event_parameters.h"

namespace Ombrel::Util {

class Analytics {
public:
    // The experiment label sent as "experiment_name" / "experiment_variant".
    struct Experiment {
        std::string name;
        std::string variant;
    };
    using ExperimentSource = std::function<Experiment()>;
    // Installed once the run-time configuration exists (its remote strings
    // ExperimentName and ExperimentVariant); read anew for every event. Without one
    // both texts are empty.
    static void SetExperimentSource(ExperimentSource source);

    // Sent only when the game services platform is initialised.
    static void AppInitialize(bool notificationEnabled, bool openedFromNotification);
    static void TutorialStart(std::string_view tutorialType);
    static void TutorialEnd(std::string_view tutorialType);
    static void TutorialQuit(std::string_view tutorialType, std::string_view step);
    static void IngamePurchase(std::string_view productType, std::string_view productId,
                               int ammount);

    // Rewarded-advert flows: "flow_start" when requested, "flow_end" when paid out.
    static void VictoryScreenRVStart(int stage, int wave, std::string_view gun, int power,
                                     float matchTime);
    static void VictoryScreenRVSuccess(int stage, int wave, std::string_view gun, int power,
                                       float matchTime);
    static void MatchLoseRVStart(int stage, int wave, std::string_view gun, int power,
                                 float matchTime);
    static void MatchLoseRVSuccess(int stage, int wave, std::string_view gun, int power,
                                   float matchTime);
    static void MatchReviveRVStart(int stage, int wave, std::string_view gun, int power,
                                   float matchTime);
    static void MatchReviveRVSuccess(int stage, int wave, std::string_view gun, int power,
                                     float matchTime);
    static void BackupPowerUpRVStart(int stage, int wave, std::string_view gun, int power,
                                     float matchTime);
    static void BackupPowerUpRVSuccess(int stage, int wave, std::string_view gun, int power,
                                       float matchTime);

    static void ViewVictoryScreen(int stage);
    static void ViewUpgradesScreen(int stage);
    static void ViewWeaponsScreen(int stage);
    static void StartMatch(int stage, std::string_view gun, int power, std::string_view gameMode);
    static void EndMatch(bool won, int stage, int wave, std::string_view gun, int power,
                         float matchTime, int currentLevelTry, std::string_view gameMode);
    static void CurrencyBalance(int coins, int orbs, int stage);
    static void IapStart(int stage, std::string_view bundleId);
    static void IapSuccess(int stage, std::string_view bundleId);
    static void IapFail(int stage, std::string_view bundleId, std::string_view reason);

private:
    static void RewardFlow(std::string_view eventName, std::string_view context, int stage,
                           int wave, std::string_view gun, int power, float matchTime);
    static void Send(std::string_view eventName,
                     Corvane::Runtime::Platform::EventParameters parameters);
};

}  // namespace Ombrel::Util
