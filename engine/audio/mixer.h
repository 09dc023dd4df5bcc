// mixer.h -- groups of voices with volumes in decibels, and named parameters that
// expose a group's volume ("SfxVolume", "MusicVolume"). A voice's loudness is its own
// volume times the gain of its group and of every group above it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// At or below this level a group is silent.
constexpr float kSilenceDb = -80.0f;

class Mixer;

class MixerGroup {
public:
    MixerGroup(std::string name, MixerGroup* parent, Mixer* mixer = nullptr)
        : _name(std::move(name)), _parent(parent), _mixer(mixer) {}
    const std::string& Name() const { return _name; }
    MixerGroup* Parent() const { return _parent; }
    // The mixer that owns the group (where its exposed parameters are set).
    Mixer* GetMixer() const { return _mixer; }
    float VolumeDb() const { return _volumeDb; }
    // Linear gain of this group and its parents, 0..1 (more than 1 above 0 dB).
    float EffectiveGain() const;

private:
    friend class Mixer;
    std::string _name;
    MixerGroup* _parent;
    Mixer* _mixer;
    float _volumeDb = 0.0f;
};

class Mixer {
public:
    Mixer();
    Mixer(const Mixer&) = delete;  // groups point back at their mixer
    Mixer& operator=(const Mixer&) = delete;
    MixerGroup& Master() { return *_groups.front(); }
    // Adds a group under `parent` (the master when null); an existing name returns
    // the group that has it.
    MixerGroup& AddGroup(const std::string& name, MixerGroup* parent = nullptr);
    MixerGroup* FindGroup(const std::string& name);

    void SetVolumeDb(MixerGroup& group, float db);
    // Names `group`'s volume as a parameter.
    void ExposeParameter(const std::string& parameter, MixerGroup& group);
    // Sets an exposed parameter in decibels; false (logged) for an unknown name.
    bool SetFloat(const std::string& parameter, float db);
    // Reads an exposed parameter; false for an unknown name.
    bool GetFloat(const std::string& parameter, float& db) const;

    // Called after any volume change (the audio system re-applies voice volumes).
    void SetChangedCallback(std::function<void()> callback) { _changed = std::move(callback); }

    static float DbToGain(float db);
    static float GainToDb(float gain);

private:
    std::vector<std::unique_ptr<MixerGroup>> _groups;  // stable addresses
    std::map<std::string, MixerGroup*> _parameters;
    std::function<void()> _changed;
};

}  // namespace engine
