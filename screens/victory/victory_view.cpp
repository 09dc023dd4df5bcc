// victory_view.cpp -- the victory view's jingle and its clone-time bookkeeping.
#include "screens/victory/victory_view.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/clone_map.h"
#include "engine/tween/tweens.h"
#include "presentation/audio/sfx_manager.h"
#include "presentation/widgets/ui_kit.h"

namespace Ombrel::UI {

// Gives the two buttons their click sound, points a cloned view at its own children, and plays the
// victory jingle over silenced music.
void VictoryView::Awake() {
    View::Awake();
    for (auto* button : {RewardedAdButton.Get(), InterstitialAdButton.Get()})
        if (button != nullptr)
            PopupKit::AddClickSound(*button);
}

// The copied handles still refer to the template's objects, and without this a clone would write
// into the template. A new handle field needs its own line here; VictorySfx is an asset, not a
// scene object, and needs none.
void VictoryView::OnCloned(const engine::CloneMap& map) {
    View::OnCloned(map);
    orbsText = map.Remap(orbsText);
    coinsText = map.Remap(coinsText);
    RewardedAdButton = map.Remap(RewardedAdButton);
    InterstitialAdButton = map.Remap(InterstitialAdButton);
    WeaponRewardIcon = map.Remap(WeaponRewardIcon);
    WeaponRewardText = map.Remap(WeaponRewardText);
    MoneyRewardIcon = map.Remap(MoneyRewardIcon);
    MoneyRewardText = map.Remap(MoneyRewardText);
    GameCharacterAnimator = map.Remap(GameCharacterAnimator);
    CharacterWeapon = map.Remap(CharacterWeapon);
}

engine::Routine VictoryView::PlayVictorySfx() {
    Util::SfxManager* sfx = Util::SfxManager::Instance(GetScene());
    if (sfx == nullptr)
        co_return;
    // Held as a handle, because the source may be gone by the time the wait ends; it is tested
    // again then.
    engine::Handle<engine::AudioSource> music = sfx->MusicSource();
    if (music)
        music->SetVolume(0.0f);
    engine::AudioSource* voice = sfx->Play(VictorySfx.get());
    // With no voice or clip the length is 0, so the music is not held back for a missing jingle.
    const float length = voice != nullptr && voice->Clip() ? voice->Clip()->Length() : 0.0f;
    engine::Wait jingle = engine::WaitForSeconds(length);
    co_await jingle;
    if (music) {
        engine::tween::To(
            GetScene(), [music] { return music->Volume(); },
            [music](float v) { music->SetVolume(v); }, 1.0f, kMusicFadeSeconds, music);
    }
}

}  // namespace Ombrel::UI
