// sound_toggles.cpp -- the overlays' sound and music switches.
#include "screens/common/sound_toggles.h"

#include <utility>

#include "screens/common/scene_of.h"

namespace Ombrel::Controllers::SoundToggles {

void UpdateIcons(float volume, engine::Handle<engine::ui::Image> on,
                 engine::Handle<engine::ui::Image> off) {
    const bool isOn = volume > 0.0f;
    if (auto* image = on.Get())
        image->SetEnabled(isOn);
    if (auto* image = off.Get())
        image->SetEnabled(!isOn);
}

void Bind(Util::ModularStateMachine::StateBehaviorParent& owner,
          Util::ModularStateMachine::IMSM& machine, const Switches& switches,
          std::shared_ptr<Model::SaveFile::PersistentData> data) {
    // The listeners keep this raw pointer, so the machine must outlive them. The switches are
    // copied and data is shared, so neither depends on the caller's variables.
    auto* m = &machine;
    if (auto* button = switches.sfxButton.Get())
        owner.AddListener(button->onClick, [m, switches, data] {
            // Looked up again at each press; without an audio manager the press changes and saves
            // nothing.
            if (auto* sfx = SfxOf(*m))
                UpdateIcons(ToggleSFX(*sfx, data.get()), switches.sfxOn, switches.sfxOff);
        });
    if (auto* button = switches.musicButton.Get())
        owner.AddListener(button->onClick, [m, switches, data] {
            if (auto* sfx = SfxOf(*m))
                UpdateIcons(ToggleMusic(*sfx, data.get()), switches.musicOn, switches.musicOff);
        });
    // Without an audio manager the icons stay as the view set them.
    if (auto* sfx = SfxOf(machine)) {
        UpdateIcons(sfx->SfxVolume(), switches.sfxOn, switches.sfxOff);
        UpdateIcons(sfx->MusicVolume(), switches.musicOn, switches.musicOff);
    }
}

float Toggled(float volume) {
    // The old level is not remembered: 0.3 goes to 0, and the next press gives 1.
    return volume == 0.0f ? 1.0f : 0.0f;
}

float ToggleSFX(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data) {
    const float volume = Toggled(sfx.SfxVolume());
    sfx.SetSfxVolume(volume);
    if (data) {
        // Must be set before Save, which encodes the record during the call.
        data->preferences.SFXVolume = volume;
        Model::SaveFile::PersistentData::Save(*data);
    }
    return volume;
}

float ToggleMusic(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data) {
    const float volume = Toggled(sfx.MusicVolume());
    sfx.SetMusicVolume(volume);
    if (data) {
        // Only the music preference changes, but Save writes the whole record with a new
        // lastSavedTime.
        data->preferences.MusicVolume = volume;
        Model::SaveFile::PersistentData::Save(*data);
    }
    return volume;
}

}  // namespace Ombrel::Controllers::SoundToggles
