// gameplay_view.h -- the in-match head-up display: what the match controller and the
// playing screens fill in. BuildGameplayView (gameplay_view_builder.h) makes one.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/hud/wave_progress_bar.h"

namespace Ombrel::UI::Gameplay {

class GameplayView final : public engine::Component {
public:
    static constexpr float kSplatterSeconds = 2.5f;

    engine::Handle<engine::ui::Text> currentStageText;
    engine::Handle<engine::ui::Text> nextStageText;
    engine::Handle<engine::ui::Button> getMoneyButton;
    engine::Handle<engine::ui::Text> moneyText;
    engine::Handle<engine::ui::Text> orbsText;
    engine::Handle<engine::ui::Text> challengesShotsText;
    engine::Handle<engine::ui::Button> pauseButton;
    engine::Handle<WaveProgressBar> currentWaveBar;
    engine::Handle<engine::ui::Text> attackPowerText;
    engine::Handle<engine::ui::Image> attackPowerImage;
    engine::Handle<engine::ui::Button> destroyActiveBallsButton;
    engine::Handle<engine::ui::Text> wallHealthText;
    engine::Handle<engine::ui::Text> wallDamageText;
    // The backup buttons' objects; the backups give them their own component.
    engine::Handle<engine::SceneObject> Rockets;
    engine::Handle<engine::SceneObject> Bomber;
    engine::Handle<engine::ui::RectTransform> BoostersContainer;
    engine::Handle<engine::SceneObject> splatterGooEffect;
    engine::Handle<engine::SceneObject> wavePanel;
    engine::Handle<engine::ui::Text> endlessLevel;
    engine::Handle<engine::SceneObject> endlessNewLevel;
    engine::Handle<engine::SceneObject> ingameMessage;
    engine::Handle<engine::ui::Text> ingameMessageText;
    engine::Handle<engine::SceneObject> ingameMessageDash;
    engine::Handle<engine::SceneObject> ingameMessageKripp;
    engine::Handle<engine::SceneObject> ingameMessageTrix;
    engine::Handle<engine::ui::RectTransform> wallDamageTransform;

    // Tints the splatter overlay with `color` (each image keeps its own alpha) for a
    // while; a request while one shows is ignored.
    void ShowSplatterGoo(engine::Color color);
    bool IsSplatterShowing() const { return _splatter.IsRunning(); }

    void Awake() override;

private:
    engine::Routine SplatterRoutine(engine::Color color);

    engine::RoutineHandle _splatter;
};

}  // namespace Ombrel::UI::Gameplay
