// match_hud.h -- the values the match shows in its HUD, as the HUD presenter laid them out last.
// Tests and tools read them whether or not a view is attached.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Ombrel::Gameplay {

struct MatchHud {
    // Regular and emergency matches: stage + 1 and stage + 2.
    std::string currentStageText;
    std::string nextStageText;
    // Endless and challenge matches: the level counter's "LEVEL_NUMBER".
    int levelNumber = 0;
    bool wavePanelShown = true;
    bool levelCounterShown = false;
    bool endlessNewLevelShown = false;  // the new-level banner was shown (endless)
    int endlessNewLevels = 0;
    int waveCount = 0;
    int currentWave = 0;
    std::string attackPowerSprite;
    int attackPower = 0;
    int wallHealth = 0;
    int wallHealthMax = 0;      // the highest health shown in this match (the wall art's scale)
    int wallHealthPunches = 0;  // times the wall health text was punched
    // The character message panel shown ("Dash", "Kripp", "Trix"; empty: none).
    std::string messagePanel;
    bool shotsCounterShown = false;
    std::string shotsText;
    // The in-match message shown last, and every one shown in this match, in order.
    std::string ingameMessage;
    std::vector<std::string> messages;
    std::string wallDamageText;  // "-N"; empty until the first popup
    int wallDamagePopups = 0;
    bool destroyActiveBallsInteractable = false;
    // The splatter over the screen (a bomb piece died): times shown and the last colour.
    int splatters = 0;
    engine::Color splatterColor = engine::Color::White();
    std::string debugStatsText;
};

}  // namespace Ombrel::Gameplay
