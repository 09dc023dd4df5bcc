/*
 * Swaps the sprite of the shared game background between the selected character's menu picture and
 * its match picture. Entering the state sets the first and leaving it sets the second, both
 * through ShowBackground.
 */
#include "screens/playing/menus_blurred_background_behaviour.h"

#include "engine/render/image_cache.h"
#include "engine/render/render_system.h"
#include "model/config/game/constants.h"
#include "model/progress/persistent_data.h"

namespace Ombrel::Controllers::MainMachine {

// The background covers the reference screen at the world camera's scale.
constexpr int kBackgroundWidth = 1440;
constexpr int kBackgroundHeight = 2960;

void MenusBlurredBackgroundBehaviour::Enter() {
    _viewData = Get<ViewCreationData>();
    ShowBackground(true);
}

void MenusBlurredBackgroundBehaviour::Exit() {
    // Must run before _viewData is released, since ShowBackground reaches the background through
    // it.
    ShowBackground(false);
    _viewData.reset();
}

// If data, configuration, background or character is missing, it returns early and the current
// picture stays.
void MenusBlurredBackgroundBehaviour::ShowBackground(bool menu) {
    if (!_viewData || !Model::Constants::Config || !Has<Model::SaveFile::PersistentData>())
        return;
    auto* background = _viewData->GameBackground.Get();
    if (!background)
        return;
    const auto& id = Get<Model::SaveFile::PersistentData>()->gameProgress.selectedCharacterId;
    Model::Gameplay::Asset<Model::Gameplay::Character> character;
    try {
        // GetCharacter throws out_of_range for an id the configuration does not hold; the picture
        // is then left as it is.
        character = Model::Constants::Config->GetCharacter(id.value_or(""));
    } catch (const std::out_of_range&) {
        return;
    }
    if (!character)
        return;
    const std::string& art = menu ? character->menuBackground : character->gameBackground;
    engine::ImageCache* images = engine::RenderSystem::Of(background->GetScene()).Images();
    // Without an image cache the sprite is cleared, unlike the early returns above, which keep it.
    background->sprite =
        images ? images->GetSprite("art/" + art + ".svg", kBackgroundWidth, kBackgroundHeight)
               : nullptr;
}

}  // namespace Ombrel::Controllers::MainMachine
