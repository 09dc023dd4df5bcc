// sound_toggles.h -- the sound and music switches the pause and settings overlays share:
// icons that follow the audio manager's volumes, and toggles that save at once.
#pragma once

#include "engine/scene/handle.h"
#include "engine/ui/image.h"
#include "model/progress/persistent_data.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::Controllers::SoundToggles {

// Shows `on` exactly when `volume` is above 0, `off` otherwise.
void UpdateIcons(float volume, engine::Handle<engine::ui::Image> on,
                 engine::Handle<engine::ui::Image> off);

// Any non-zero volume counts as on: 0 becomes 1, anything else 0.
float Toggled(float volume);

// Flip the volume, copy it into the preferences and save; returns the new volume.
float ToggleSFX(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data);
float ToggleMusic(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data);

}  // namespace Ombrel::Controllers::SoundToggles
