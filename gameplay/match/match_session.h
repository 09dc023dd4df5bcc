// match_session.h -- one development match over a default progress: the playfield, the
// controller, and the player's hand (the mouse, or the automatic aim). Ends at the first
// victory or game over and sums the match up.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "gameplay/common/event.h"
#include "gameplay/match/auto_finger.h"
#include "gameplay/match/match_scene.h"
#include "model/config/game/game_config.h"
#include "model/gameplay/stage_results.h"
#include "model/gameplay/tick_counter.h"
#include "model/progress/game_progress.h"

namespace Ombrel::Gameplay {

struct MatchSessionOptions {
    int stage = 0;  // the progress's current stage (0-based)
    std::string gun = std::string(Model::SaveFile::GameProgress::kDefaultGunId);
    std::string character = std::string(Model::SaveFile::GameProgress::kDefaultCharacterId);
    Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular;
    bool autoplay = false;
    std::uint32_t seed = 1;  // autoplay: the aim's ties and the waves' encounters
    float aimDelay = 0.35f;  // autoplay: game seconds between the start of aiming and the shot
};

struct MatchSummary {
    std::string result = "unfinished";  // "victory", "gameover" or "unfinished"
    Model::SaveFile::GameMode mode = Model::SaveFile::GameMode::Regular;
    int stage = 0;  // the stage played (0-based; endless: where the run ended)
    int waves = 0;
    int turns = 0;  // volleys fired
    int frames = 0;
    double gameSeconds = 0.0;
    int coinsEarned = 0;
    int enemiesDestroyed = 0;
    std::string character;
    int backupsUsed = 0;                     // paid for from the HUD
    std::map<std::string, int> powerupRuns;  // every powerup run, backup boxes' too
    long long powerupDamage = 0;             // health the powerups took off pieces
    int bulletDamage = 0;                    // the bullets' damage, hit by hit
    // One line of JSON.
    std::string ToJson() const;
};

// {"a":1,"b":2}: a JSON object of counts (names are asset names, never escaped).
std::string CountsJson(const std::map<std::string, int>& counts);

const char* ModeId(Model::SaveFile::GameMode mode);  // "regular", "endless", ...
std::optional<Model::SaveFile::GameMode> ParseModeId(const std::string& id);

class MatchSession {
public:
    // `config` is an initialised configuration; the session keeps it alive.
    MatchSession(engine::Scene& scene, std::shared_ptr<const Model::GameConfig> config,
                 MatchSessionOptions options, const BoardLayout& layout = {});
    ~MatchSession();
    MatchSession(const MatchSession&) = delete;
    MatchSession& operator=(const MatchSession&) = delete;

    // Initialises the controller; the match starts with the next frame.
    void Begin();
    // The mouse for a windowed run (null: none); autoplay ignores it.
    void SetInput(const engine::Input* input) { _input = input; }
    bool Finished() const { return _summary.result != "unfinished"; }
    MatchSummary Summary() const;
    GameController& Controller() { return *_match.controller.Get(); }
    MatchScene& Match() { return _match; }
    Model::SaveFile::GameProgress& Progress() { return _progress; }

    // Per frame, from the session's driver component.
    void Tick();

private:
    engine::Scene& _scene;
    std::shared_ptr<const Model::GameConfig> _config;
    MatchSessionOptions _options;
    std::optional<Model::Gameplay::ScopedTickSource> _ticks;
    Model::SaveFile::GameProgress _progress;
    std::shared_ptr<Model::Gameplay::StageResults> _results =
        std::make_shared<Model::Gameplay::StageResults>();
    MatchScene _match;
    AutoFinger _finger;
    const engine::Input* _input = nullptr;
    float _startTime = 0.0f;
    MatchSummary _summary;
    Subscription _victory, _over, _fired;
    engine::Handle<engine::SceneObject> _driver;
};

// Plays a session to its end on `loop` (virtual clock), at most `maxFrames` frames;
// `afterFrame(frame)` runs after each frame (screenshots).
MatchSummary RunHeadless(MatchSession& session, engine::FrameLoop& loop, int maxFrames,
                         const std::function<void(int)>& afterFrame = {});

}  // namespace Ombrel::Gameplay
