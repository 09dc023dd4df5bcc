// analytics.cpp -- event names, parameter keys and value texts of the catalogue.
#include "services/events/analytics.h"

#include <utility>

#include "engine/core/format.h"
#include "services/core/cv_main.h"

namespace Ombrel::Util {
namespace {

using Corvane::Runtime::CvMain;
using Corvane::Runtime::Platform::EventParameters;
using engine::ToText;

// Turns moments of the game into named events with text parameters and hands them to the analytics
// pipeline of the services root. The public operations build their parameter lists through the
// Text overloads and pass them to Send, the rewarded-advert ones by way of RewardFlow; Send adds
// the experiment pair and calls TrackEvent. The one piece of state here is the function kept by
// ExperimentSourceSlot, written by SetExperimentSource and read by Send. As a function-local
// static it is built on first use, so it can be set early in start-up. Without a services root an
// event is dropped, not queued for later.
Analytics::ExperimentSource& ExperimentSourceSlot() {
    static Analytics::ExperimentSource source;
    return source;
}

// The cast picks the 64-bit integer form of ToText outright, so the choice does not rest on
// implicit conversions from int.
std::string Text(int value) {
    return ToText(static_cast<std::int64_t>(value));
}
std::string Text(float value) {
    return ToText(value);
}
std::string Text(bool value) {
    return ToText(value);
}
// Wants a real string_view. A bare literal passed to Text would pick the bool overload, because
// pointer to bool is a built-in conversion and wins over the one to string_view.
std::string Text(std::string_view value) {
    return std::string(value);
}

}  // namespace

// Replaces the previous source. Passing an empty function goes back to empty experiment texts,
// since Send tests the function before calling it.
void Analytics::SetExperimentSource(ExperimentSource source) {
    ExperimentSourceSlot() = std::move(source);
}

// Takes the list by value so that it can append to its own copy; callers pass a braced list and
// need not add the experiment pair themselves.
void Analytics::Send(std::string_view eventName, EventParameters parameters) {
    CvMain* services = CvMain::Inst();
    if (services == nullptr) {
        return;  // no services root (tools, some tests): nothing to report to
    }
    Experiment experiment;
    // Calling an empty std::function would throw, so the source is tested first; without one, both
    // strings stay empty but are still sent.
    if (const ExperimentSource& source = ExperimentSourceSlot()) {
        experiment = source();
    }
    // Appended after the caller's parameters, which keeps the pair last. The strings can be moved
    // because the experiment is a local that is not read again.
    parameters.emplace_back("experiment_name", std::move(experiment.name));
    parameters.emplace_back("experiment_variant", std::move(experiment.variant));
    services->Analytics().TrackEvent(eventName, parameters);
}

void Analytics::AppInitialize(bool notificationEnabled, bool openedFromNotification) {
    CvMain* services = CvMain::Inst();
    if (services == nullptr) {
        return;
    }
    // The root can exist before its platform is ready, so this asks for more than Send does. The
    // event is skipped with a debug line and not retried; a caller who wants it must call after
    // initialisation.
    if (services->Platform().State() != Corvane::Runtime::Platform::PlatformState::Initialized) {
        services->Log().Debug("app_initialize not sent: the game services are not initialised");
        return;
    }
    Send("app_initialize", {{"notification_enabled", Text(notificationEnabled)},
                            {"opened_from_notification", Text(openedFromNotification)}});
}

void Analytics::TutorialStart(std::string_view tutorialType) {
    Send("tutorial_start", {{"tutorial_type", Text(tutorialType)}});
}

void Analytics::TutorialEnd(std::string_view tutorialType) {
    Send("tutorial_end", {{"tutorial_type", Text(tutorialType)}});
}

void Analytics::TutorialQuit(std::string_view tutorialType, std::string_view step) {
    Send("tutorial_quit", {{"tutorial_type", Text(tutorialType)}, {"tutorial_step", Text(step)}});
}

void Analytics::IngamePurchase(std::string_view productType, std::string_view productId,
                               int ammount) {
    Send("in_game_purchase", {{"product_type", Text(productType)},
                              {"product_id", Text(productId)},
                              {"ammount", Text(ammount)}});
}

// Shared body of the rewarded-advert events, so that all of them carry the same six keys in the
// same order. A key added here appears in both the start and the end events.
void Analytics::RewardFlow(std::string_view eventName, std::string_view context, int stage,
                           int wave, std::string_view gun, int power, float matchTime) {
    Send(eventName, {{"context", Text(context)},
                     {"game_level", Text(stage)},
                     {"wave_number", Text(wave)},
                     {"weapon", Text(gun)},
                     {"weapon_upgrade_level", Text(power)},
                     {"total_match_time", Text(matchTime)}});
}

// In this and the next seven operations a start and its success share one context text, here
// "victory_screen_rv", and differ in the event name. The context is what tells the flows apart, so
// change it in both halves together.
void Analytics::VictoryScreenRVStart(int stage, int wave, std::string_view gun, int power,
                                     float matchTime) {
    RewardFlow("flow_start", "victory_screen_rv", stage, wave, gun, power, matchTime);
}
void Analytics::VictoryScreenRVSuccess(int stage, int wave, std::string_view gun, int power,
                                       float matchTime) {
    RewardFlow("flow_end", "victory_screen_rv", stage, wave, gun, power, matchTime);
}
void Analytics::MatchLoseRVStart(int stage, int wave, std::string_view gun, int power,
                                 float matchTime) {
    RewardFlow("flow_start", "lose_screen_rv", stage, wave, gun, power, matchTime);
}
void Analytics::MatchLoseRVSuccess(int stage, int wave, std::string_view gun, int power,
                                   float matchTime) {
    RewardFlow("flow_end", "lose_screen_rv", stage, wave, gun, power, matchTime);
}
void Analytics::MatchReviveRVStart(int stage, int wave, std::string_view gun, int power,
                                   float matchTime) {
    RewardFlow("flow_start", "revive_rv", stage, wave, gun, power, matchTime);
}
void Analytics::MatchReviveRVSuccess(int stage, int wave, std::string_view gun, int power,
                                     float matchTime) {
    RewardFlow("flow_end", "revive_rv", stage, wave, gun, power, matchTime);
}
void Analytics::BackupPowerUpRVStart(int stage, int wave, std::string_view gun, int power,
                                     float matchTime) {
    RewardFlow("flow_start", "backup_powerup_rv", stage, wave, gun, power, matchTime);
}
void Analytics::BackupPowerUpRVSuccess(int stage, int wave, std::string_view gun, int power,
                                       float matchTime) {
    RewardFlow("flow_end", "backup_powerup_rv", stage, wave, gun, power, matchTime);
}

void Analytics::ViewVictoryScreen(int stage) {
    Send("victory_screen_view", {{"game_level", Text(stage)}});
}
void Analytics::ViewUpgradesScreen(int stage) {
    Send("upgrade_screen_view", {{"game_level", Text(stage)}});
}
void Analytics::ViewWeaponsScreen(int stage) {
    Send("weapons_screen_view", {{"game_level", Text(stage)}});
}

void Analytics::StartMatch(int stage, std::string_view gun, int power, std::string_view gameMode) {
    Send("match_start", {{"game_level", Text(stage)},
                         {"weapon", Text(gun)},
                         {"weapon_upgrade_level", Text(power)},
                         {"game_mode", Text(gameMode)}});
}

void Analytics::EndMatch(bool won, int stage, int wave, std::string_view gun, int power,
                         float matchTime, int currentLevelTry, std::string_view gameMode) {
    // The result is a literal and goes in directly, without Text. For example, a lost match on
    // stage 3 that ended in wave 7 sends result "lose", game_level "3" and last_wave "7".
    Send("match_end", {{"result", won ? "win" : "lose"},
                       {"game_level", Text(stage)},
                       {"last_wave", Text(wave)},
                       {"weapon", Text(gun)},
                       {"weapon_upgrade_level", Text(power)},
                       {"total_match_time", Text(matchTime)},
                       {"current_level_try", Text(currentLevelTry)},
                       {"game_mode", Text(gameMode)}});
}

void Analytics::CurrencyBalance(int coins, int orbs, int stage) {
    Send("currency_balance",
         {{"coins", Text(coins)}, {"orbs", Text(orbs)}, {"game_level", Text(stage)}});
}

// The start, success and fail events share game_level and bundle_id, so the outcome of a purchase
// can be set against its start; a failure adds the reason.
void Analytics::IapStart(int stage, std::string_view bundleId) {
    Send("iap_start", {{"game_level", Text(stage)}, {"bundle_id", Text(bundleId)}});
}
void Analytics::IapSuccess(int stage, std::string_view bundleId) {
    Send("iap_success", {{"game_level", Text(stage)}, {"bundle_id", Text(bundleId)}});
}
void Analytics::IapFail(int stage, std::string_view bundleId, std::string_view reason) {
    Send("iap_fail",
         {{"game_level", Text(stage)}, {"bundle_id", Text(bundleId)}, {"reason", Text(reason)}});
}

}  // namespace Ombrel::Util
