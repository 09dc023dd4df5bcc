// sfx_manager.h -- the game's one audio manager: a looping music voice and a ring of
// effect voices sized by the sound-event pools it holds.
//
//   SfxManager* sfx = SfxManager::Instance(scene);
//   sfx->SetAudioPools(pools);
//   sfx->Play("sfx_shoot_smg");      // a pool event by name
//   sfx->PlayMusic(clip);            // no restart when it is already the music's clip
//   sfx->SetSfxVolume(0);            // "SfxVolume" to -80 dB
//
// Without an audio system (headless tests) voices keep their state and stay silent.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/scene/handle.h"
#include "framework/util/singleton.h"
#include "model/gameplay/audio_event.h"
#include "model/gameplay/audio_event_pool.h"

namespace Ombrel::Util {

using Model::Gameplay::Asset;
using Model::Gameplay::AudioEvent;
using Model::Gameplay::AudioEventPool;

class SfxManager final : public Singleton<SfxManager> {
public:
    static constexpr const char* kQualifiedName = "Ombrel.Util.SfxManager";
    static constexpr const char* kSfxVolumeParameter = "SfxVolume";
    static constexpr const char* kMusicVolumeParameter = "MusicVolume";

    // Editor-set before the manager wakes; `audioPools` is taken over at creation.
    std::vector<Asset<AudioEventPool>> audioPools;
    engine::AudioClipPtr musicTrack;
    // Null: the audio system's "Sfx" and "Music" groups.
    engine::MixerGroup* sfxMixerGroup = nullptr;
    engine::MixerGroup* musicMixerGroup = nullptr;

    float SfxVolume() const { return _sfxVolume; }
    float MusicVolume() const { return _musicVolume; }
    // 1 -> 0 dB, 0 -> -80 dB, linear in between.
    void SetSfxVolume(float volume);
    void SetMusicVolume(float volume);
    static float VolumeToDb(float volume);

    engine::AudioSource* MusicSource() const { return _musicSource.Get(); }

    // Each returns the voice used, or null when nothing plays.
    engine::AudioSource* Play(const AudioEvent* event);
    engine::AudioSource* Play(const std::string& category);
    engine::AudioSource* Play(const engine::AudioClipPtr& clip);
    void PlayMusic(const engine::AudioClipPtr& clip);
    void SetAudioPools(std::vector<Asset<AudioEventPool>> pools);

    // Sound asset name -> clip ("sfx_shoot" -> audio/sfx_shoot.wav under the assets
    // folder); null without a clip cache or file.
    engine::AudioClipPtr Clip(const std::string& assetName) const;
    // The sounds whose files take longer to decode than a frame can spare (the jingles; the
    // music is streamed), by asset name: the loading screen decodes them before any screen plays
    // one.
    std::vector<std::string> LargeClips() const;

    std::size_t VoiceCount() const { return _audioSources.size(); }
    engine::AudioSource* Voice(std::size_t i) const { return _audioSources[i].Get(); }
    const std::vector<Asset<AudioEventPool>>& Pools() const { return _pools; }

    void Awake() override;

private:
    engine::AudioSource* NextVoice();
    engine::MixerGroup* SfxGroup() const;
    engine::MixerGroup* MusicGroup() const;
    engine::Mixer* MixerOfSfxGroup() const;
    void ApplyVolume(const char* parameter, float volume) const;

    std::vector<Asset<AudioEventPool>> _pools;
    // Shared with the pools, so a pool whose events are swapped cannot leave one dangling.
    std::unordered_map<std::string, Asset<AudioEvent>> _audioEvents;
    std::vector<engine::Handle<engine::AudioSource>> _audioSources;
    std::size_t _currentSource = 0;
    engine::Handle<engine::AudioSource> _musicSource;
    float _sfxVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::unordered_set<std::string> _heard;  // sound events played at least once
};

// Plays one sound event on a voice: the event's own choice of clip, volume and pitch.
void PlayAudioEvent(const AudioEvent& event, engine::AudioSource& voice, const SfxManager& clips);

}  // namespace Ombrel::Util
