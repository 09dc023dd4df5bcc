/*
 * Awake connects this component to hooks that live outside it: the persistence configuration, the
 * UI's localizer and the match's sound functions. The options decide what gets built on the way,
 * such as an embedded cloud save when none is passed in or a tutorial reader for automatic play.
 * OnDestroy empties the same hooks, so they stop referring to objects owned here. Callbacks that
 * reach other components hold handles and check them on each call.
 */
#include "app/game_services.h"

#include "app/autoplay_tutorial_reader.h"
#include "app/save_problem_notice.h"

#include "engine/core/log.h"
#include "engine/localisation/localisation.h"
#include "engine/localisation/number_culture_of.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_system.h"
#include "gameplay/common/match_feedback.h"
#include "presentation/audio/default_pool.h"
#include "presentation/audio/sfx_manager.h"
#include "save/persistence/persistence.h"
#include "screens/playing/play_view.h"
#include "services/core/cv_main.h"

namespace Ombrel::App {

using Corvane::Runtime::CvMain;
using Model::SaveFile::Persistence;

void GameServicesHost::Awake() {
    std::shared_ptr<Model::SaveFile::ICloudSaveService> cloud = _options.cloud;
    if (!cloud) {
        // The embedded service gets _cloudAnswers, the queue that Update pumps every frame.
        _cloud = std::make_shared<Model::SaveFile::SqliteCloudSaveService>(
            Model::SaveFile::SqliteCloudSettings{},
            []() -> std::optional<std::string> {
                // Looked up on each call instead of captured, so a sign-in after Awake is noticed;
                // with no services or no signed-in player there is no id.
                CvMain* services = CvMain::Inst();
                if (!services || !services->Platform().Authentication().IsSignedIn())
                    return std::nullopt;
                return services->Platform().Authentication().PlayerId();
            },
            _cloudAnswers);
        cloud = _cloud;
    }
    auto& notice = GetObject().AddComponent<SaveProblemNotice>();
    notice.currentSave = _options.currentSave;
    Model::SaveFile::SaveServices save;
    save.dataFolder = _options.dataFolder;
    save.cloud = std::move(cloud);
    // The save configuration may outlast the notice, so the callback drops the outcome once the
    // handle is empty.
    save.onLocalSave = [notice = engine::Handle<SaveProblemNotice>(&notice)](
                           const Model::SaveFile::LocalSaveOutcome& outcome) {
        if (SaveProblemNotice* n = notice.Get())
            n->Report(outcome);
    };
    Persistence::Configure(std::move(save));

    if (!_options.localisationFolder.empty()) {
        engine::Localisation& loc = engine::Localisation::Shared();
        loc.LoadFolder(_options.localisationFolder);
        loc.SetLanguage(loc.ChooseStartLanguage(""));
        // Number formatting follows the system locale, whichever language was chosen just before.
        engine::SetNumberCulture(engine::NumberCultureOf(engine::Localisation::SystemLocale()));
        _localizer = std::make_unique<engine::LocalisationTextLocalizer>(loc);
        engine::ui::UiSystem::Of(GetScene()).SetLocalizer(_localizer.get());
    }

    auto& hand = GetObject().AddComponent<Controllers::MainMachine::PlayerHand>();
    hand.input = _options.input;
    hand.autoplayDelay = _options.autoplayDelay;
    hand.seed = _options.autoplaySeed;
    if (_options.autoplayDelay)
        GetObject().AddComponent<AutoplayTutorialReader>();

    // With no sound manager in the scene, the match's sound functions are not set here.
    if (auto* sfx = Util::SfxManager::Instance(GetScene())) {
        sfx->SetAudioPools({Util::DefaultAudioPool(_options.audioEvents)});
        // The match names its sounds; they play through the same manager as the screens'.
        engine::Handle<Util::SfxManager> manager(sfx);
        Gameplay::MatchFeedback::Of(GetScene()).playSfx =
            [manager](const Model::Gameplay::AudioEvent& event) {
                if (Util::SfxManager* m = manager.Get())
                    m->Play(&event);
            };
        Gameplay::MatchFeedback::Of(GetScene()).playSfxNamed = [manager](const std::string& event) {
            if (Util::SfxManager* m = manager.Get())
                m->Play(event);
        };
    }
}

void GameServicesHost::OnDestroy() {
    // The UI was given a bare pointer to _localizer, so it is cleared while the object still
    // exists.
    if (_localizer)
        engine::ui::UiSystem::Of(GetScene()).SetLocalizer(nullptr);
    Gameplay::MatchFeedback::Of(GetScene()).playSfx = {};
    Gameplay::MatchFeedback::Of(GetScene()).playSfxNamed = {};
    // Persistence received a shared pointer to the cloud, so its configuration is emptied before
    // the host lets go of its own references.
    Persistence::Configure({});
    _cloud.reset();
    _options.cloud.reset();
}

}  // namespace Ombrel::App
