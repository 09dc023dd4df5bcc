// sfx_manager.cpp -- voices, pools and volumes of the audio manager.
#include "presentation/audio/sfx_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/scene_audio.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "framework/util/debug_log.h"

namespace Ombrel::Util {

using Model::Gameplay::AudioEventKind;
using Model::Gameplay::CompositeAudioEvent;
using Model::Gameplay::SimpleAudioEvent;

namespace {

// Plays sound events, single clips and one music track on audio sources it adds to its own object.
// SetAudioPools decides how many effect voices exist and which events can be found by name; the
// Play overloads then take those voices in turn, and PlayAudioEvent turns an event into a clip,
// volume and pitch. Until pools are set there are no voices and Play returns null. Volumes go to
// the audio system's mixer, not to the voices.
constexpr float kMinimumDb = engine::kSilenceDb;  // volume 0
const char* const kClipFolder = "audio";
const char* const kClipExtensions[] = {".wav", ".ogg"};
// About 1.5 s of the shipped mono sound: a few milliseconds to decode and resample.
constexpr std::uintmax_t kLargeClipBytes = 64 * 1024;

}  // namespace

void SfxManager::Awake() {
    auto& music = GetObject().AddComponent<engine::AudioSource>();
    music.SetOutput(MusicGroup());
    // Kept apart from _audioSources, so effects never take the music's voice and shrinking the
    // pools cannot destroy it.
    _musicSource = &music;
    if (!audioPools.empty()) {
        // Every editor-set pool counts as added.
        std::vector<Asset<AudioEventPool>> pools = std::move(audioPools);
        audioPools.clear();
        SetAudioPools(std::move(pools));
    }
    if (musicTrack)
        PlayMusic(musicTrack);
}

float SfxManager::VolumeToDb(float volume) {
    // NaN and infinity count as silence. The scale is linear in decibels: 1 gives 0 dB, 0.25 gives
    // three quarters of kMinimumDb.
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return (1.0f - v) * kMinimumDb;
}

void SfxManager::SetSfxVolume(float volume) {
    // Stored as given; the clamping happens in VolumeToDb, and without an audio system this value
    // is all that changes.
    _sfxVolume = volume;
    ApplyVolume(kSfxVolumeParameter, volume);
}

void SfxManager::SetMusicVolume(float volume) {
    _musicVolume = volume;
    ApplyVolume(kMusicVolumeParameter, volume);
}

void SfxManager::ApplyVolume(const char* parameter, float volume) const {
    if (engine::Mixer* mixer = MixerOfSfxGroup())
        mixer->SetFloat(parameter, VolumeToDb(volume));
}

engine::Mixer* SfxManager::MixerOfSfxGroup() const {
    engine::AudioSystem* system = engine::SceneAudio::Of(GetScene()).System();
    return system != nullptr ? &system->GetMixer() : nullptr;
}

// An assigned group wins over the system's own; null when there is neither.
engine::MixerGroup* SfxManager::SfxGroup() const {
    if (sfxMixerGroup != nullptr)
        return sfxMixerGroup;
    engine::AudioSystem* system = engine::SceneAudio::Of(GetScene()).System();
    return system != nullptr ? &system->SfxGroup() : nullptr;
}

engine::MixerGroup* SfxManager::MusicGroup() const {
    if (musicMixerGroup != nullptr)
        return musicMixerGroup;
    engine::AudioSystem* system = engine::SceneAudio::Of(GetScene()).System();
    return system != nullptr ? &system->MusicGroup() : nullptr;
}

// Swaps the pool set by adding or removing just the difference in voices, so sounds on the
// remaining voices play on.
void SfxManager::SetAudioPools(std::vector<Asset<AudioEventPool>> pools) {
    std::vector<const AudioEventPool*> removed;
    for (const auto& p : _pools)
        removed.push_back(p.get());
    std::vector<const AudioEventPool*> added;
    for (const auto& p : pools)
        added.push_back(p.get());
    // Pools in both sets keep their voices.
    for (auto it = removed.begin(); it != removed.end();) {
        auto same = std::find(added.begin(), added.end(), *it);
        if (same != added.end()) {
            // Drops one match per old pool, leaving `removed` and `added` with the real
            // differences.
            added.erase(same);
            it = removed.erase(it);
        } else {
            ++it;
        }
    }
    // With 20 voices, a removed pool of 16 and an added one of 8, the target is 12.
    long target = static_cast<long>(_audioSources.size());
    for (const AudioEventPool* p : removed)
        target -= p != nullptr ? p->audioBufferSize : 0;
    for (const AudioEventPool* p : added)
        target += p != nullptr ? p->audioBufferSize : 0;
    target = std::max(target, 0L);

    while (static_cast<long>(_audioSources.size()) < target) {
        auto& voice = GetObject().AddComponent<engine::AudioSource>();
        voice.SetOutput(SfxGroup());
        _audioSources.emplace_back(&voice);
    }
    while (static_cast<long>(_audioSources.size()) > target) {
        // Voices go from the front, the oldest first; the handle may already be empty if the
        // source was destroyed elsewhere.
        if (engine::AudioSource* old = _audioSources.front().Get()) {
            old->Stop();
            engine::Destroy(old);
        }
        _audioSources.erase(_audioSources.begin());
    }

    _pools = std::move(pools);
    // Rebuilt from the whole new set, because kept pools' events must stay findable as well.
    _audioEvents.clear();
    for (const auto& pool : _pools) {
        if (!pool)
            continue;
        for (const auto& event : pool->audioEvents) {
            if (event)
                _audioEvents.emplace(event->name, event);
        }
    }
    // The old position could lie past the end of a shortened list.
    _currentSource = 0;
}

// Hands out voices in rotation without asking whether one is still busy: with 16 voices, the 17th
// sound takes over the first one's.
engine::AudioSource* SfxManager::NextVoice() {
    if (_audioSources.empty())
        return nullptr;
    engine::AudioSource* voice = _audioSources[_currentSource].Get();
    _currentSource = (_currentSource + 1) % _audioSources.size();
    return voice;
}

engine::AudioSource* SfxManager::Play(const AudioEvent* event) {
    if (event == nullptr)
        return nullptr;
    engine::AudioSource* voice = NextVoice();
    if (voice != nullptr) {
        PlayAudioEvent(*event, *voice, *this);
        // One line per sound the first time it is heard: enough for a tester (or a test
        // reading the log) to know each one plays, without a line per shot.
        if (engine::SceneAudio::Of(GetScene()).System() && _heard.insert(event->name).second)
            DebugLog::Write("SfxManager: first play of " + event->name);
    }
    return voice;
}

// Looks up an event by its name among the current pools; an unknown name is logged and gives null.
engine::AudioSource* SfxManager::Play(const std::string& category) {
    auto found = _audioEvents.find(category);
    if (found == _audioEvents.end()) {
        DebugLog::Write("SfxManager: Could not find category " + category);
        return nullptr;
    }
    const Asset<AudioEvent> event = found->second;  // held while it plays
    return Play(event.get());
}

engine::AudioSource* SfxManager::Play(const engine::AudioClipPtr& clip) {
    if (!clip)
        return nullptr;
    engine::AudioSource* voice = NextVoice();
    if (voice == nullptr)
        return nullptr;
    voice->SetClip(clip);
    // The voice may still carry the random volume and pitch of an earlier event.
    voice->SetVolume(1.0f);
    voice->SetPitch(1.0f);
    voice->Play();
    return voice;
}

void SfxManager::PlayMusic(const engine::AudioClipPtr& clip) {
    engine::AudioSource* music = _musicSource.Get();
    // Asking for the current track again lets it run on instead of restarting it.
    if (music == nullptr || music->Clip() == clip)
        return;
    music->Stop();
    music->SetClip(clip);
    music->SetLoop(true);
    music->Play();
}

std::vector<std::string> SfxManager::LargeClips() const {
    std::vector<std::string> names;
    const engine::AudioClipCache* clips = engine::SceneAudio::Of(GetScene()).Clips();
    if (clips == nullptr)
        return names;
    std::error_code error;
    // With the error code, a missing folder yields an empty list instead of an exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(clips->Root() / kClipFolder, error)) {
        const std::string extension = entry.path().extension().string();
        if (std::find(std::begin(kClipExtensions), std::end(kClipExtensions), extension) ==
            std::end(kClipExtensions))
            continue;
        // Longer ones are streamed while they play: nothing to decode ahead.
        const std::uintmax_t bytes = entry.file_size(error);
        if (!error && bytes >= kLargeClipBytes && bytes < engine::AudioClipCache::kStreamFromBytes)
            names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

engine::AudioClipPtr SfxManager::Clip(const std::string& assetName) const {
    if (assetName.empty())
        return nullptr;
    engine::SceneAudio& audio = engine::SceneAudio::Of(GetScene());
    if (audio.Clips() == nullptr)
        return nullptr;
    // The order matters: a .wav is preferred to an .ogg of the same name.
    for (const char* extension : kClipExtensions) {
        const std::filesystem::path file =
            std::filesystem::path(kClipFolder) / (assetName + extension);
        if (auto clip = audio.Clip(file))
            return clip;
    }
    return nullptr;
}

void PlayAudioEvent(const AudioEvent& event, engine::AudioSource& voice, const SfxManager& clips) {
    switch (event.Kind()) {
        case AudioEventKind::Simple: {
            const auto& simple = static_cast<const SimpleAudioEvent&>(event);
            if (simple.clips.empty())
                return;
            // Used directly as an index, so the upper bound has to be exclusive.
            const int pick = engine::Random::Range(0, static_cast<int>(simple.clips.size()));
            voice.SetClip(clips.Clip(simple.clips[pick]));
            voice.SetVolume(engine::Random::Range(simple.volume.min, simple.volume.max));
            voice.SetPitch(engine::Random::Range(simple.pitch.min, simple.pitch.max));
            voice.Play();
            return;
        }
        case AudioEventKind::Composite: {
            const auto& composite = static_cast<const CompositeAudioEvent&>(event);
            float sum = 0.0f;
            for (const auto& entry : composite.Entries)
                sum += entry.Weight;
            // Weighted choice: with weights 1 and 3, a draw of 2.5 passes the first entry, becomes
            // 1.5 and lands on the second.
            float r = engine::Random::Range(0.0f, sum);
            for (const auto& entry : composite.Entries) {
                if (r <= entry.Weight) {
                    // An entry without an event is a chance of silence. A nested composite draws
                    // again on the same voice.
                    if (entry.Event)
                        PlayAudioEvent(*entry.Event, voice, clips);
                    return;
                }
                r -= entry.Weight;
            }
            return;
        }
    }
}

}  // namespace Ombrel::Util
