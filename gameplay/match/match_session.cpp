// match_session.cpp -- a development match and its summary.
#include "gameplay/match/match_session.h"

#include <cstdio>

#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/shooting/player.h"

namespace Ombrel::Gameplay {

using Model::SaveFile::GameMode;

namespace {

// Builds a match from its options, plays the shooter's side each frame and gathers the outcome.
// The constructor creates the scene and hooks the listeners, then Begin has to start the match.
// From there the driver calls Tick on every update, while the victory, game over and shot
// listeners write into _summary. Once the result is no longer "unfinished", Tick does nothing and
// RunHeadless stops stepping.
constexpr double kHeadlessFrame = 1.0 / 60.0;

// Calls the session once per frame, after the controller's own update.
class SessionDriver final : public engine::Component {
public:
    MatchSession* session = nullptr;
    void Update() override {
        if (session)
            session->Tick();
    }
};

}  // namespace

const char* ModeId(GameMode mode) {
    switch (mode) {
        case GameMode::Regular:
            return "regular";
        case GameMode::Endless:
            return "endless";
        case GameMode::Challenge:
            return "challenge";
        case GameMode::Emergency:
            return "emergency";
    }
    return "regular";
}

// Compares against ModeId itself, so both directions share one set of names. The match is exact:
// "endless" parses, "Endless" gives nullopt.
std::optional<GameMode> ParseModeId(const std::string& id) {
    for (GameMode m :
         {GameMode::Regular, GameMode::Endless, GameMode::Challenge, GameMode::Emergency})
        if (id == ModeId(m))
            return m;
    return std::nullopt;
}

std::string MatchSummary::ToJson() const {
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        "{\"result\":\"%s\",\"mode\":\"%s\",\"stage\":%d,\"waves\":%d,\"turns\":%d,\"frames\":%d,"
        "\"gameSeconds\":%.2f,\"coinsEarned\":%d,\"enemiesDestroyed\":%d}",
        result.c_str(), ModeId(mode), stage, waves, turns, frames, gameSeconds, coinsEarned,
        enemiesDestroyed);
    std::string json = buffer;
    // Takes off the closing brace so more fields can follow; the last append puts it back.
    json.pop_back();
    json += ",\"character\":\"" + character + "\",\"backups\":" + std::to_string(backupsUsed) +
            ",\"powerups\":" + CountsJson(powerupRuns) +
            ",\"powerupDamage\":" + std::to_string(powerupDamage) +
            ",\"bulletDamage\":" + std::to_string(bulletDamage) + "}";
    return json;
}

std::string CountsJson(const std::map<std::string, int>& counts) {
    std::string out;
    // Only the first entry goes without a leading comma. The map keeps names sorted, so equal
    // counts give equal text, and an empty map gives {}.
    for (const auto& [name, n] : counts)
        out += (out.empty() ? "\"" : ",\"") + name + "\":" + std::to_string(n);
    return "{" + out + "}";
}

MatchSession::MatchSession(engine::Scene& scene, std::shared_ptr<const Model::GameConfig> config,
                           MatchSessionOptions options, const BoardLayout& layout)
    : _scene(scene),
      _config(std::move(config)),
      _options(std::move(options)),
      _finger(_options.seed) {
    if (_options.autoplay) {
        // One seed fixes both the tick source and the engine's random numbers, before the scene is
        // built, so that draws made during building repeat too.
        const auto seed = static_cast<std::int32_t>(_options.seed);
        _ticks.emplace([seed] { return seed; });
        engine::Random::InitState(seed);
    }
    _progress.currentStage = _options.stage;
    _progress.currentGameMode = _options.mode;
    _progress.selectedGunId = _options.gun;
    _progress.selectedCharacterId = _options.character;
    _progress.GetWeaponProgress(_options.gun).Unlocked = true;
    _progress.GetCharacterProgress(_options.character);
    _match = BuildMatchScene(scene, *_config, layout);
    GameController& gc = Controller();
    _victory = gc.OnGameVictory.Subscribe([this] {
        _summary.result = "victory";
        _summary.stage = Controller().Match().stage;
        _summary.waves = Controller().Match().wave;
    });
    _over = gc.OnGameOver.Subscribe([this](bool) {
        _summary.result = "gameover";
        _summary.stage = Controller().Match().stage;
        _summary.waves = Controller().Match().wave;
    });
    _fired = gc.OnFiredGun.Subscribe([this] { _summary.turns += 1; });
    engine::SceneObject& driver =
        scene.CreateObject("MatchSessionDriver", &_match.board.root.Get()->GetTransform());
    driver.AddComponent<SessionDriver>().session = this;
    _driver = driver.GetHandle();
}

// The driver belongs to the scene and can outlive the session, so its pointer is cleared; the
// handle covers the case where the scene removed it first.
MatchSession::~MatchSession() {
    if (auto* d = _driver.Get())
        if (auto* c = d->GetComponent<SessionDriver>())
            c->session = nullptr;
}

void MatchSession::Begin() {
    // Puts the result back to "unfinished", without which Tick would return at once after an
    // earlier ending.
    _summary = MatchSummary{};
    _summary.mode = _options.mode;
    _startTime = _scene.GetTime().ScaledTime();
    Controller().Initialize(_config, _progress, _results);
}

void MatchSession::Tick() {
    GameController* gc = _match.controller.Get();
    Player* player = _match.board.player.Get();
    if (!gc || !player || Finished())
        return;
    if (!gc->IsPlayerTurn()) {
        // Lifted whenever the turn is not the player's, so no aim carries over into the next one.
        _finger.Lift();
        return;
    }
    if (!_options.autoplay) {
        if (_input)
            player->UpdateInput(*_input);
        return;
    }
    _finger.Play(*player, _scene.GetTime().ScaledTime(), _options.aimDelay);
}

MatchSummary MatchSession::Summary() const {
    MatchSummary s = _summary;
    const GameController* gc = _match.controller.Get();
    // A finished match keeps the stage and wave caught by its ending listener; only a running one
    // reads them live.
    if (s.result == "unfinished" && gc) {
        s.stage = gc->Match().stage;
        s.waves = gc->Match().wave;
    }
    // Runs up to the moment of this call, not to the ending, so ask soon after the match is over.
    s.gameSeconds = _scene.GetTime().ScaledTime() - _startTime;
    s.coinsEarned = _results->earnedCoins;
    s.enemiesDestroyed = _results->enemiesDestroyed;
    return s;
}

MatchSummary RunHeadless(MatchSession& session, engine::FrameLoop& loop, int maxFrames,
                         const std::function<void(int)>& afterFrame) {
    int frames = 0;
    // Checked before each step: a session already finished plays 0 frames, and a limit of 600
    // stops after 10 virtual seconds.
    while (frames < maxFrames && !session.Finished()) {
        loop.StepFrame(kHeadlessFrame);
        ++frames;
        if (afterFrame)
            afterFrame(frames);
    }
    MatchSummary s = session.Summary();
    s.frames = frames;
    return s;
}

}  // namespace Ombrel::Gameplay
