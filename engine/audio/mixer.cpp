// mixer.cpp -- group volumes and exposed parameters.
#include "engine/audio/mixer.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
// Keeps a tree of groups under "Master" and turns their decibel levels into linear gains.
// Parameters are names that point at groups, so SetFloat ends in SetVolumeDb, which stores the
// level and then tells the listener.
constexpr float kMaxDb = 20.0f;
}

float MixerGroup::EffectiveGain() const {
    float gain = Mixer::DbToGain(_volumeDb);
    // Gains multiply up to the master: -20 dB under a parent at -20 dB gives 0.1 * 0.1 = 0.01, and
    // one silent ancestor makes the result 0.
    for (MixerGroup* g = _parent; g != nullptr; g = g->_parent)
        gain *= Mixer::DbToGain(g->_volumeDb);
    return gain;
}

Mixer::Mixer() {
    _groups.push_back(std::make_unique<MixerGroup>("Master", nullptr, this));
}

MixerGroup& Mixer::AddGroup(const std::string& name, MixerGroup* parent) {
    // The existing group keeps its parent; `parent` is ignored here.
    if (MixerGroup* existing = FindGroup(name))
        return *existing;
    _groups.push_back(
        std::make_unique<MixerGroup>(name, parent != nullptr ? parent : &Master(), this));
    return *_groups.back();
}

MixerGroup* Mixer::FindGroup(const std::string& name) {
    for (auto& g : _groups) {
        if (g->Name() == name)
            return g.get();
    }
    return nullptr;
}

void Mixer::SetVolumeDb(MixerGroup& group, float db) {
    // Positive infinity also becomes silence, where the clamp alone would give 20 dB.
    if (!std::isfinite(db))
        db = kSilenceDb;
    group._volumeDb = std::max(kSilenceDb, std::min(db, kMaxDb));
    if (_changed)
        _changed();
}

void Mixer::ExposeParameter(const std::string& parameter, MixerGroup& group) {
    _parameters[parameter] = &group;
}

bool Mixer::SetFloat(const std::string& parameter, float db) {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end()) {
        Log::Error("Mixer.SetFloat: no exposed parameter '" + parameter + "'");
        return false;
    }
    SetVolumeDb(*it->second, db);
    return true;
}

bool Mixer::GetFloat(const std::string& parameter, float& db) const {
    auto it = _parameters.find(parameter);
    if (it == _parameters.end())
        return false;
    db = it->second->VolumeDb();
    return true;
}

float Mixer::DbToGain(float db) {
    // Cuts to a true 0; the formula would still leave 0.0001 at -80 dB.
    if (db <= kSilenceDb)
        return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

float Mixer::GainToDb(float gain) {
    if (gain <= 0.0f)
        return kSilenceDb;
    return std::max(kSilenceDb, 20.0f * std::log10(gain));
}

}  // namespace engine
