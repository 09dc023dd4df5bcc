// sound_toggles.h -- the sound and music switches the pause and settings overlays share:
// icons that follow the audio manager's volumes, and toggles that save at once.
#pragma once

#include <memory>

#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/msm/imsm.h"
#include "framework/msm/state_behavior_parent.h"
#include "model/progress/persistent_data.h"
#include "presentation/audio/sfx_manager.h"

namespace Ombrel::Controllers::SoundToggles {

// An overlay's two switches: a button each and the icon pair it flips between.
struct Switches {
    engine::Handle<engine::ui::Button> sfxButton, musicButton;
    engine::Handle<engine::ui::Image> sfxOn, sfxOff, musicOn, musicOff;
};

// The switches of any view that names them as the pause and settings views do.
template <class View>
Switches SwitchesOf(const View& view) {
    return {view.SfxButton,   view.MusicButton,  view.SfxOnImage,
            view.SfxOffImage, view.MusicOnImage, view.MusicOffImage};
}

// Binds both buttons as listeners of `owner` (gone when it exits) and shows the icons of
// the current volumes. A press flips the volume of the audio manager of `machine`'s scene,
// copies it into the preferences of `data` (may be null: nothing saved) and saves.
void Bind(Util::ModularStateMachine::StateBehaviorParent& owner,
          Util::ModularStateMachine::IMSM& machine, const Switches& switches,
          std::shared_ptr<Model::SaveFile::PersistentData> data);

// Shows `on` exactly when `volume` is above 0, `off` otherwise.
void UpdateIcons(float volume, engine::Handle<engine::ui::Image> on,
                 engine::Handle<engine::ui::Image> off);

// Any non-zero volume counts as on: 0 becomes 1, anything else 0.
float Toggled(float volume);

// Flip the volume, copy it into the preferences and save; returns the new volume.
float ToggleSFX(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data);
float ToggleMusic(Util::SfxManager& sfx, Model::SaveFile::PersistentData* data);

}  // namespace Ombrel::Controllers::SoundToggles
