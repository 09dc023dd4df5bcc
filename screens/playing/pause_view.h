// pause_view.h -- the pause overlay: sound and music switches with their icon pairs,
// home, retry, and two ways to close.
#pragma once

#include <string_view>

#include "engine/scene/clone_map.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/app/view.h"

namespace Ombrel::UI {

class PauseView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.PauseView";
    engine::Handle<engine::ui::Button> SfxButton, MusicButton, HomeButton, RetryButton, CloseButton,
        CloseX;
    engine::Handle<engine::ui::Image> SfxOnImage, SfxOffImage, MusicOnImage, MusicOffImage;

    void OnCloned(const engine::CloneMap& map) override {
        for (auto* b : {&SfxButton, &MusicButton, &HomeButton, &RetryButton, &CloseButton, &CloseX})
            *b = map.Remap(*b);
        for (auto* i : {&SfxOnImage, &SfxOffImage, &MusicOnImage, &MusicOffImage})
            *i = map.Remap(*i);
    }
};

}  // namespace Ombrel::UI
