// startup_views.h -- the views of the start-up screens: the splash with its progress text
// (and the error panel with a retry), the stage-start card, the settings overlay and the
// version watermark that removes itself.
#pragma once

#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/scene/clone_map.h"
#include "engine/scene/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/app/view.h"
#include "model/gameplay/audio_event.h"

namespace Ombrel::UI {

class SplashView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.SplashView";
    engine::Handle<engine::ui::Text> percentageText;
    // Shown when loading failed: the reason and a retry.
    engine::Handle<engine::SceneObject> errorPanel;
    engine::Handle<engine::ui::Text> errorText;
    engine::Handle<engine::ui::Button> retryButton;

    void OnCloned(const engine::CloneMap& map) override;
};

class TitleView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.TitleView";
    engine::Handle<engine::Animator> Animator;
    float AnimationDuration = 2.0f;
    Model::Gameplay::Asset<Model::Gameplay::AudioEvent> StageStartSfx;
    // "STAGE n" on the card.
    engine::Handle<engine::ui::Text> stageText;
    // Fills over AnimationDuration: the card moves on by itself, nothing to tap.
    engine::Handle<engine::ui::Image> countdownFill;

    void OnCloned(const engine::CloneMap& map) override;
};

// The card's entrance on real time: it drops in, settles, and stays; its countdown bar
// fills until the card's time (the TitleView's AnimationDuration) is up.
class StageCardAnimation final : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.StageCardAnimation";
    engine::Handle<engine::SceneObject> card;
    float dropSeconds = 0.45f;
    float fromHeight = 900.0f;

    void OnCloned(const engine::CloneMap& map) override { card = map.Remap(card); }
    void Update() override;

private:
    float _elapsed = 0.0f;
};

class SettingsView : public View {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.SettingsView";
    engine::Handle<engine::ui::Button> SfxButton, MusicButton, PrivacyButton, CloseButton, CloseX;
    // The online row shows only on a networked backend.
    engine::Handle<engine::SceneObject> OnlineRow;
    engine::Handle<engine::ui::Button> OnlineButton;
    engine::Handle<engine::ui::Text> OnlineState;
    engine::Handle<engine::ui::Image> SfxOnImage, SfxOffImage, MusicOnImage, MusicOffImage;

    void OnCloned(const engine::CloneMap& map) override;
};

class VersionWatermarkView : public engine::Component {
public:
    static constexpr std::string_view kQualifiedName = "Ombrel.UI.VersionWatermarkView";
    static inline VersionWatermarkView* instance = nullptr;
    engine::Handle<engine::ui::Text> Version;

    void Awake() override { instance = this; }
    // No watermark is ever shown: the object goes before its first frame.
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Ombrel::UI
