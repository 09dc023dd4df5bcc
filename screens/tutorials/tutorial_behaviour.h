// tutorial_behaviour.h -- the base of the one-time tutorials: one runs at a time in the
// whole game, the match input is off while it runs, and its start, end or abandonment
// is reported with the step it had reached.
//
// The running flag is kept in the machine's shared data, so it lasts as long as the game's
// machine does and a new launch starts clear.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/handle.h"
#include "engine/ui/text.h"
#include "framework/msm/state_behavior.h"
#include "model/config/game/game_config.h"
#include "model/progress/persistent_data.h"
#include "screens/tutorials/tutorial_view.h"

namespace Ombrel::Gameplay {
class GameController;
}

namespace Ombrel::Controllers::MainMachine {

// Which tutorial runs, for the whole game.
struct TutorialSlot {
    static constexpr std::string_view kQualifiedName =
        "Ombrel.Controllers.MainMachine.TutorialSlot";
    bool playing = false;
    std::string name;
};

class TutorialBehaviour : public Util::ModularStateMachine::StateBehavior<> {
public:
    // Whether any tutorial runs in the machine `behaviour` belongs to.
    static bool TutorialIsPlaying(Util::ModularStateMachine::StateBehaviorParent& behaviour);

    bool TutorialOn() const { return _tutorialOn; }
    const std::string& Step() const { return _step; }

protected:
    // False, changing nothing, when another tutorial runs.
    bool StartTutorial(const std::string& tutorialName);
    // Takes the running mark over without reporting a start or touching the input.
    void ContinueTutorial(const std::string& tutorialName);
    void EndTutorial();
    void TutorialStep(std::string step) { _step = std::move(step); }
    // Shows the term's translation; an untranslated term keeps the designer text.
    static void SetLocalizableText(engine::ui::Text& text, const std::string& textId);
    // Every piece of the match keeps floor(health x fraction).
    void ReducePiecesHealth(float fraction);

    // The game's configuration and the player's progress; null without them.
    static const Model::GameConfig* Config();
    Model::SaveFile::GameProgress* Progress();
    void SaveProgress();
    // The match's controller while a match runs; null elsewhere.
    Gameplay::GameController* Controller();
    // A tutorial overlay with the term's text (or the designer text), built in code.
    engine::Handle<UI::TutorialView> ShowView(const UI::TutorialLayout& layout,
                                              const std::string& term);
    // Plays the overlay's outro, then removes it.
    void HideView(engine::Handle<UI::TutorialView>& view);
    // For Exit: a lesson its screen takes down goes with the screen at once, so no overlay
    // lingers over the next one; a lesson that closed itself (CloseLesson) plays its outro.
    void LeaveView(engine::Handle<UI::TutorialView>& view);
    // The lesson's own last step removes it.
    template <Util::ModularStateMachine::PlainBehavior T>
    void CloseLesson() {
        _closing = true;
        RemoveFloatingBehavior<T>();
    }

private:
    void OnApplicationQuit();
    TutorialSlot& Slot();

    std::string _tutorialName;
    std::string _step;
    bool _tutorialOn = false;
    bool _quitHandlerAdded = false;
    bool _closing = false;
};

}  // namespace Ombrel::Controllers::MainMachine
