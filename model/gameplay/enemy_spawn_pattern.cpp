// enemy_spawn_pattern.cpp -- stage and challenge-round generation. The order of the draws on
// the process-wide generator is part of the game: changing it changes every stage's layout.
#include "model/gameplay/enemy_spawn_pattern.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/random.h"
#include "framework/util/list_extensions.h"
#include "model/gameplay/tick_counter.h"

namespace Ombrel::Model::Gameplay {
namespace {

// Encounters land between the second wave and the third from last: [1, waveCount - 2).
constexpr int kFirstEncounterWave = 1;
constexpr int kEncounterWaveEndFromLast = 2;

// Shuffles a copy, so the pattern's own list keeps its order, then takes waves from the front. A
// wave listed twice can use up two picks but appears once in the set.
std::set<int> PickAlternativeWaves(const EnemySpawnPattern& p, int stage) {
    std::vector<std::int32_t> candidates = p.alternativeEnemyWaves;
    Ombrel::Util::IListExtensions::Shuffle(candidates);
    std::set<int> chosen;
    float a = p.alternativeChanceBase + p.alternativeChanceMultiplier * static_cast<float>(stage);
    std::size_t next = 0;
    // Each pass spends 1.0 of the chance. At 2.5 the first two picks are certain, since the draw
    // stays below 2.5 and then 1.5, and the loop ends at 0.5. At 0.4 the body still runs once, as
    // a 40% chance of one wave. The draw comes before the list is checked, so an empty list also
    // consumes a number.
    do {
        float v = engine::Random::Value();
        if (v < a && next < candidates.size())
            chosen.insert(candidates[next++]);
        a -= 1.0f;
    } while (a > 1.0f && next < candidates.size());
    return chosen;
}

void Decorate(const EnemySpawnPattern& p, WaveRow& row, bool alternative) {
    if (alternative && p.alternativeEnemy) {
        for (EnemySpawn& cell : row) {
            if (!cell.IsEmpty())
                cell.Type = p.alternativeEnemy;
        }
    }
    const float bombChance = p.explodingEnemyChance.Value();
    int shields = 0;
    int bombs = 0;
    // Goes left to right, and a cell can get both a shield and a bomb. Empty cells and kinds whose
    // cap is reached draw nothing, so the caps also shift the numbers later waves receive.
    for (EnemySpawn& cell : row) {
        if (cell.IsEmpty())
            continue;
        if (shields < p.maxShieldedPerWave) {
            if (engine::Random::Value() < p.shieldedEnemyChance) {
                cell.Shielded = true;
                ++shields;
            }
        }
        if (bombs < p.maxExplodingPerWave) {
            if (engine::Random::Value() < bombChance) {
                cell.Exploding = true;
                ++bombs;
            }
        }
    }
}

}  // namespace

WaveRow EnemySpawnPattern::GenerateWave(int w) const {
    if (w < 0 || w >= WaveCount() || !waves[w])
        return WaveRow{};
    return waves[w]->GenerateWave(w);
}

WaveGrid EnemySpawnPattern::GetEnemies(int stage) const {
    WaveGrid grid(waves.size());
    // Has to come before the alternative picks and the wave draws, because both read this
    // sequence.
    engine::Random::InitState(stage);

    const std::set<int> alternatives = PickAlternativeWaves(*this, stage);

    for (int i = 0; i < WaveCount(); ++i) {
        grid[i] = GenerateWave(i);
        const auto* random = dynamic_cast<const EnemyWave*>(waves[i].get());
        // A null entry casts to null and is skipped here as well.
        if (!random || !random->IsDecorable())
            continue;  // fixed and boss waves stay as drawn
        Decorate(*this, grid[i], alternatives.count(i) > 0);
    }

    // Placed after the last repeatable draw; any earlier and the waves themselves would vary
    // between plays.
    engine::Random::InitState(TickCounter::Milliseconds());

    for (const RandomEnemyEncounter& encounter : encounters) {
        float v = engine::Random::Value();
        if (v >= encounter.stageProbability.Value())
            continue;
        // The end is exclusive: with 10 waves this gives rows 1 to 7.
        int wave =
            engine::Random::Range(kFirstEncounterWave, WaveCount() - kEncounterWaveEndFromLast);
        int column = engine::Random::Range(0, BOARD_COLUMNS);
        // The loader refuses encounters in patterns too short for them; never write outside.
        if (wave < 0 || wave >= WaveCount())
            continue;
        // Takes over the cell even when an enemy already stands there, and a later encounter can
        // replace an earlier one.
        grid[wave][column].Type = encounter.enemy;
    }
    return grid;
}

int ChallengesEnemySpawnPattern::TargetCount(const EnemyChance& target, int stage) {
    float progress = std::min(target.stageIncreaseMultiplier * static_cast<float>(stage), 1.0f);
    // With min 2, max 6 and a multiplier of 0.1, stage 7 gives 0.7 * 4 + 2 = 4.8, so 4 copies;
    // from stage 10 on it stays at 6.
    float count =
        progress * static_cast<float>(target.max - target.min) + static_cast<float>(target.min);
    return static_cast<int>(std::floor(count));
}

WaveGrid ChallengesEnemySpawnPattern::GetEnemies(int stage) const {
    engine::Random::InitState(stage);
    WaveGrid grid(ROWS);

    struct Cell {
        int row;
        int column;
    };
    std::vector<Cell> cells;
    cells.reserve(ROWS * BOARD_COLUMNS);
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < BOARD_COLUMNS; ++c)
            cells.push_back({r, c});
    }
    // Dealing from one shuffled list gives each copy its own cell, with no retries for occupied
    // ones.
    Ombrel::Util::IListExtensions::Shuffle(cells);

    std::size_t k = 0;
    for (const EnemyChance& target : targets) {
        int count = TargetCount(target, stage);
        for (int i = 0; i < count; ++i) {
            // Targets are served in list order, so when the board fills up the later ones lose
            // their copies.
            if (k >= cells.size())
                return grid;
            grid[cells[k].row][cells[k].column] = EnemySpawn{target.enemy, false, false};
            ++k;
        }
    }
    return grid;
}

}  // namespace Ombrel::Model::Gameplay
