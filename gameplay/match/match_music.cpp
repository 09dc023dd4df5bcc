// match_music.cpp -- the match's music on the audio manager.
#include "gameplay/match/match_music.h"

#include "engine/scene/scene.h"
#include "gameplay/match/game_controller.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::Gameplay {

// Follows the match's music changes and plays each clip on a sound manager. Awake subscribes only
// if the match handle is already set, OnDestroy drops that listener, and Play does the rest.
void MatchMusic::Awake() {
    if (GameController* flow = match.Get())
        _changed = flow->OnMusicChanged.Subscribe([this](const std::string& clip) { Play(clip); });
}

void MatchMusic::OnDestroy() {
    _changed.Reset();
}

void MatchMusic::Play(const std::string& clip) {
    // Stored before the manager lookup, so Playing() gives the requested clip even in a silent
    // run.
    _playing = clip;
    Util::SfxManager* sfx = nullptr;
    if (createAudioManager) {
        sfx = Util::SfxManager::Instance(GetScene());
    } else {
        const auto managers = GetScene().FindObjectsOfType<Util::SfxManager>();
        sfx = managers.empty() ? nullptr : managers.front();
    }
    if (sfx)
        sfx->PlayMusic(sfx->Clip(clip));
}

}  // namespace Ombrel::Gameplay
