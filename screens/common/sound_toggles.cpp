#include "screens/common/sound_toggles.h"

namespace Ombrel::Controllers::SoundToggles {

void UpdateIcons(float volume, engine::Handle<engine::ui::Image> on,
                 engine::Handle<engine::ui::Image> off) {
    const bool isOn = volume > 0.0f;
    if (auto* image = on.Get())
        image->SetEnabled(isOn);
    if (auto* image = off.Get())
        image->SetEnabled(!isOn);
}

float Toggled(float volume) {
    return volume == 0.0f ? 1.0f : 0.0f;
}

float ToggleSFX(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data) {
    const float volume = Toggled(sfx.SfxVolume());
    sfx.SetSfxVolume(volume);
    if (data) {
        data->preferences.SFXVolume = volume;
        Model::SaveFile::PersistentData::Save(*data);
    }
    return volume;
}

float ToggleMusic(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data) {
    const float volume = Toggled(sfx.MusicVolume());
    sfx.SetMusicVolume(volume);
    if (data) {
        data->preferences.MusicVolume = volume;
        Model::SaveFile::PersistentData::Save(*data);
    }
    return volume;
}

}  // namespace Ombrel::Controllers::SoundToggles
