// match_music.h -- the match's music: follows the flow's music changes and plays them on the
// scene's audio manager.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "gameplay/common/event.h"

namespace Ombrel::Gameplay {

class GameController;

class MatchMusic final : public engine::Component {
public:
    // Set before the object wakes.
    engine::Handle<GameController> match;
    // The game makes the audio manager when the scene has none yet; tests and tools leave it
    // off and run silent unless the scene already has one.
    bool createAudioManager = false;

    // The clip the match asked for last (empty before the first).
    const std::string& Playing() const { return _playing; }

    MatchMusic() = default;
    MatchMusic(const MatchMusic&) = delete;  // listeners belong to one match: no template copies

    void Awake() override;
    void OnDestroy() override;

private:
    void Play(const std::string& clip);

    std::string _playing;
    Subscription _changed;
};

}  // namespace Ombrel::Gameplay
