// main_machine_state.h -- the ids of the application's main states.
#pragma once

#include <array>
#include <string_view>

namespace Ombrel::Controllers::MainMachine {

// The values serve as indexes into the name table in ToString, so they must stay contiguous from 0
// and in the same order as that table.
enum class MainMachineState : int {
    TESTING = 0,
    SPLASH = 1,
    TITLE = 2,
    PLAYING = 3,
    PLAYING_BACKUP = 4,
    PAUSED = 5,
    FAILED_STAGE = 6,
    VICTORY = 7,
    UPGRADE = 8,
    WEAPON_SELECT = 9,
    PURCHASE_COINS = 10,
    PLAYING_PURCHASE_COINS = 11,
    BOOSTERS = 12,
    BOOSTERS_REWARD = 13,
    LEADERBOARDS = 14,
    SETTINGS = 15,
};

// Has to be the last enumerator plus one (SETTINGS is 15); it sizes the name table and bounds the
// lookup.
inline constexpr int MAIN_MACHINE_STATE_COUNT = 16;

// The enumerator's name, which is also the state's debug name ("SPLASH").
constexpr std::string_view ToString(MainMachineState state) {
    // Extra names fail to compile, but a missing one leaves an empty string at the end without an
    // error.
    constexpr std::array<std::string_view, MAIN_MACHINE_STATE_COUNT> names{
        "TESTING",        "SPLASH",          "TITLE",          "PLAYING",
        "PLAYING_BACKUP", "PAUSED",          "FAILED_STAGE",   "VICTORY",
        "UPGRADE",        "WEAPON_SELECT",   "PURCHASE_COINS", "PLAYING_PURCHASE_COINS",
        "BOOSTERS",       "BOOSTERS_REWARD", "LEADERBOARDS",   "SETTINGS"};
    // Kept signed so that a negative value cast to the enum is caught by the range check and
    // yields "?".
    const auto index = static_cast<int>(state);
    return index >= 0 && index < MAIN_MACHINE_STATE_COUNT ? names[static_cast<std::size_t>(index)]
                                                          : std::string_view("?");
}

}  // namespace Ombrel::Controllers::MainMachine
