// main_state_behaviors.cpp -- the main state table and the check of what modules
// provide for it.
#include "app/shell/main_state_behaviors.h"

#include <algorithm>

namespace Ombrel::Controllers::MainMachine {

namespace {

using S = MainMachineState;

// Keeps the fixed list of behaviour names for each main state and checks the types offered against
// it. The table is built once, on the first call of MainStateTable. Add walks that table before it
// stores a type, and Find hands the stored type back by short name. Table and types are tied
// together by name alone, so a name spelled differently here makes providing its type throw.
constexpr BehaviorSlot Bh(std::string_view name) {
    return {name, false};
}
constexpr BehaviorSlot ControlBh(std::string_view name) {
    return {name, true};
}

// Takes `a` by value, so the shared static lists passed in stay as they are. The slots of `b` land
// behind those of `a`, so they are entered later and exited earlier.
std::vector<BehaviorSlot> Join(std::vector<BehaviorSlot> a, const std::vector<BehaviorSlot>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The debug overlay stands first in every state from the title on, so it survives every change
// and hears the buttons the other behaviours offer when they enter. It is provided only when the
// debug tools are on.
std::vector<MainStateRow> WithDebugOverlay(std::vector<MainStateRow> rows) {
    // Putting the slot in front shifts the others back by one: PLAYING's nine slots become ten.
    for (MainStateRow& row : rows)
        if (row.state != S::TESTING && row.state != S::SPLASH)
            row.behaviors.insert(row.behaviors.begin(), ControlBh("DebugBehaviour"));
    return rows;
}

}  // namespace

// The lists are function-local statics, so the returned reference stays valid after the call, and
// the slot names are views of string literals.
const std::vector<MainStateRow>& MainStateTable() {
    // The match and its view: every in-match state lists these eight first, so one
    // match survives the moves between them.
    static const std::vector<BehaviorSlot> match{
        Bh("AdMonitorBehaviour"),      Bh("LoadView<PlayView>"),
        Bh("TimeScaleBehaviour"),      Bh("PlayerControlsBehaviour"),
        Bh("BoostersBehaviour"),       ControlBh("MoneyButtonBehaviour"),
        ControlBh("PlayingBehaviour"), ControlBh("BackupBehaviour")};
    // PLAYING alone enables input, so input is enabled afresh each time play resumes.
    static const std::vector<BehaviorSlot> playing{
        Bh("AdMonitorBehaviour"),          Bh("LoadView<PlayView>"),
        Bh("TimeScaleBehaviour"),          Bh("PlayerControlsBehaviour"),
        Bh("EnableInputBehaviour"),        Bh("BoostersBehaviour"),
        ControlBh("MoneyButtonBehaviour"), ControlBh("PlayingBehaviour"),
        ControlBh("BackupBehaviour")};
    static const std::vector<BehaviorSlot> menu{Bh("AdMonitorBehaviour"),
                                                Bh("MenusBlurredBackgroundBehaviour")};

    // The shared lists are copied in here, so they have to be declared above. PAUSED, for example,
    // ends up with eleven slots: the overlay, the eight of the match, then the pause and its
    // screen.
    static const std::vector<MainStateRow> table = WithDebugOverlay({
        {S::TESTING, {ControlBh("TestingBehaviour")}},
        {S::SPLASH, {Bh("SplashBehaviour"), ControlBh("LoadingBehaviour")}},
        {S::TITLE, {Bh("AdMonitorBehaviour"), ControlBh("TitleScreenBehaviour")}},
        {S::PLAYING, playing},
        {S::PLAYING_BACKUP, match},
        {S::PLAYING_PURCHASE_COINS,
         Join(match, {Bh("PauseGameBehaviour"), ControlBh("PurchaseScreenBehaviour")})},
        {S::PAUSED, Join(match, {Bh("PauseGameBehaviour"), ControlBh("PauseScreenBehaviour")})},
        {S::SETTINGS,
         Join(menu, {ControlBh("UpgradeScreenBehaviour"), ControlBh("SettingsBehaviour")})},
        {S::FAILED_STAGE, Join(match, {Bh("PauseGameBehaviour"), ControlBh("FailedBehaviour")})},
        {S::VICTORY, Join(menu, {Bh("TimeScaleBehaviour"), Bh("PauseGameBehaviour"),
                                 ControlBh("VictoryScreenBehaviour")})},
        {S::UPGRADE, Join(menu, {ControlBh("UpgradeScreenBehaviour")})},
        {S::WEAPON_SELECT, Join(menu, {ControlBh("WeaponSelectScreenBehaviour")})},
        {S::PURCHASE_COINS, Join(menu, {ControlBh("PurchaseScreenBehaviour")})},
        {S::BOOSTERS, Join(menu, {ControlBh("SpinWheelBehaviour")})},
        {S::BOOSTERS_REWARD,
         Join(menu, {ControlBh("SpinWheelBehaviour"), ControlBh("BoostersRewardBehaviour")})},
        {S::LEADERBOARDS, Join(menu, {ControlBh("LeaderboardsScreenBehaviour")})},
    });
    return table;
}

// Looks at the whole table instead of stopping at the first hit, because the kind has to agree
// with every slot of the name. The table checks throw before `_types` is touched.
// AdMonitorBehaviour offered as a control behaviour, for example, throws at TITLE, the first row
// that lists it.
void MainStateBehaviors::Add(BehaviorType type, bool control) {
    const std::string& name = type.Name();
    bool listed = false;
    for (const auto& row : MainStateTable()) {
        for (const auto& slot : row.behaviors) {
            if (slot.name != name)
                continue;
            listed = true;
            // The message names the kind the slot expects, not the kind that was offered.
            if (slot.control != control) {
                throw std::invalid_argument(
                    name + (slot.control ? " stands in the main state table as a control "
                                           "behaviour (StateBehavior<MainMachineState>)"
                                         : " stands in the main state table as a plain "
                                           "behaviour (StateBehavior)"));
            }
        }
    }
    if (!listed)
        throw std::invalid_argument(name + " is not a behaviour of the main state table");
    // emplace leaves an existing entry alone, so providing the same type twice changes nothing,
    // and a second type under the name throws while the first stays stored.
    auto [it, added] = _types.emplace(name, type);
    if (!added && it->second != type) {
        throw std::invalid_argument("two behaviour types are provided as " + name + ": " +
                                    it->second.QualifiedName() + " and " + type.QualifiedName());
    }
}

MainStateBehaviors::BehaviorType MainStateBehaviors::Find(std::string_view name) const {
    // The map has no transparent hash, so the view is turned into a string for the lookup. An
    // unknown name gives an invalid type, which MainMachineMsm tests for and skips.
    auto found = _types.find(std::string(name));
    return found == _types.end() ? BehaviorType() : found->second;
}

}  // namespace Ombrel::Controllers::MainMachine
