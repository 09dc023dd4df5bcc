/*
 * Gives the tutorials their shared life cycle and their overlay. A TutorialSlot in the machine's
 * data says whether one is running, while each behaviour's own _tutorialOn says whether it is the
 * one that holds the slot. StartTutorial claims the slot and turns the input off; EndTutorial or
 * an application quit frees it and turns the input on again. ShowView builds an overlay, and
 * HideView or LeaveView disposes of it. Lookups of shared data check for its presence first and
 * give null when it is absent.
 */
#include "screens/tutorials/tutorial_behaviour.h"

#include <cmath>
#include <memory>

#include "engine/localisation/localisation.h"
#include "engine/scene/scene.h"
#include "engine/ui/graphic_raycaster.h"
#include "framework/app/state_behavior_extensions.h"
#include "framework/app/view_creation_data.h"
#include "framework/util/debug_log.h"
#include "gameplay/board/piece.h"
#include "gameplay/match/game_controller.h"
#include "model/config/game/constants.h"
#include "model/main_machine/messages.h"
#include "screens/common/scene_of.h"
#include "screens/playing/play_view.h"
#include "services/events/analytics.h"

namespace Ombrel::Controllers::MainMachine {

namespace {
using Util::DebugLog;
}

TutorialSlot& TutorialBehaviour::Slot() {
    // Created on first use and marked not to be erased, so behaviours that come later find the
    // same slot.
    if (!Has<TutorialSlot>())
        SetDontErase<TutorialSlot>(std::make_shared<TutorialSlot>());
    return *Get<TutorialSlot>();
}

bool TutorialBehaviour::TutorialIsPlaying(
    Util::ModularStateMachine::StateBehaviorParent& behaviour) {
    // Only looks: a machine that has not run a tutorial yet has no slot, which counts as not
    // playing.
    return behaviour.Has<TutorialSlot>() && behaviour.Get<TutorialSlot>()->playing;
}

bool TutorialBehaviour::StartTutorial(const std::string& tutorialName) {
    TutorialSlot& slot = Slot();
    if (slot.playing)
        return false;
    slot.playing = true;
    slot.name = tutorialName;
    _tutorialOn = true;
    // One behaviour can start more than once; the flag keeps a quit from being handled twice.
    if (!_quitHandlerAdded) {
        AddMessageHandler<ApplicationQuitMsg>(
            [this](const ApplicationQuitMsg&) { OnApplicationQuit(); });
        _quitHandlerAdded = true;
    }
    DebugLog::Write("Tutorial started: " + tutorialName);
    _tutorialName = tutorialName;
    // The step a quit reports until TutorialStep sets another.
    _step = "popup_1";
    Util::Analytics::TutorialStart(tutorialName);
    SendMessage(EnableInputMsg(false));
    return true;
}

void TutorialBehaviour::ContinueTutorial(const std::string& tutorialName) {
    TutorialSlot& slot = Slot();
    slot.playing = true;
    slot.name = tutorialName;
    _tutorialOn = true;
    _tutorialName = tutorialName;
}

void TutorialBehaviour::EndTutorial() {
    // Lets Exit call this unconditionally: a behaviour that never started, or has already ended,
    // must not clear a slot another tutorial may hold.
    if (!_tutorialOn)
        return;
    _tutorialOn = false;
    Slot() = TutorialSlot{};
    DebugLog::Write("Tutorial ended: " + _tutorialName);
    Util::Analytics::TutorialEnd(_tutorialName);
    SendMessage(EnableInputMsg(true));
}

void TutorialBehaviour::OnApplicationQuit() {
    if (!_tutorialOn)
        return;
    DebugLog::Write("Tutorial quit: " + _tutorialName);
    // Cleared so that an Exit following the quit does not report an end as well.
    _tutorialOn = false;
    Slot() = TutorialSlot{};
    Util::Analytics::TutorialQuit(_tutorialName, _step);
    SendMessage(EnableInputMsg(true));
}

void TutorialBehaviour::SetLocalizableText(engine::ui::Text& text, const std::string& textId) {
    // Checked first, so a term without a translation leaves the text already in place.
    if (engine::Localisation::Shared().Find(textId))
        text.SetTerm(textId);
}

Gameplay::GameController* TutorialBehaviour::Controller() {
    if (!Has<UI::PlayView>())
        return nullptr;
    auto view = Get<UI::PlayView>();
    return view ? view->GameController.Get() : nullptr;
}

void TutorialBehaviour::ReducePiecesHealth(float fraction) {
    Gameplay::GameController* gc = Controller();
    if (!gc)
        return;
    // Rounds down: at a fraction of 0.5, a health of 7 becomes 3 and a health of 1 becomes 0.
    for (const engine::Handle<Gameplay::Piece>& handle : gc->ActivePieces())
        if (Gameplay::Piece* piece = handle.Get())
            piece->SetHealth(
                static_cast<int>(std::floor(static_cast<float>(piece->Health()) * fraction)));
}

const Model::GameConfig* TutorialBehaviour::Config() {
    return Model::Constants::Config.get();
}

Model::SaveFile::GameProgress* TutorialBehaviour::Progress() {
    if (!Has<Model::SaveFile::PersistentData>())
        return nullptr;
    auto data = Get<Model::SaveFile::PersistentData>();
    return data ? &data->gameProgress : nullptr;
}

void TutorialBehaviour::SaveProgress() {
    if (!Has<Model::SaveFile::PersistentData>())
        return;
    if (auto data = Get<Model::SaveFile::PersistentData>())
        Model::SaveFile::PersistentData::Save(*data);
}

engine::Handle<UI::TutorialView> TutorialBehaviour::ShowView(const UI::TutorialLayout& layout,
                                                             const std::string& term) {
    engine::Scene* scene = SceneOf(*stm);
    // Callers get an empty handle here, which is why they test Get() before using the view.
    if (!scene || !Has<ViewCreationData>())
        return {};
    // Built in code, not cloned from a template: the tutorials share one overlay.
    engine::SceneObject& root = scene->CreateObject("TutorialView");
    // Must precede BuildTutorialView, which looks this component up on the root and dereferences
    // it.
    auto& view = root.AddComponent<UI::TutorialView>();
    UI::BuildTutorialView(root, layout);
    if (auto* tip = view.Tip.Get())
        SetLocalizableText(*tip, term);
    StateBehaviorExtensions::SetUpView(view, *Get<ViewCreationData>());
    // A tip with nothing to press leaves the touches, and the back button, to the screen.
    if (!layout.nextButton && (!layout.dim || !layout.blocking))
        if (auto* canvas = view.Canvas.Get())
            if (auto* raycaster = canvas->GetObject().GetComponent<engine::ui::GraphicRaycaster>())
                raycaster->SetEnabled(false);
    return view;
}

void TutorialBehaviour::HideView(engine::Handle<UI::TutorialView>& view) {
    if (auto* v = view.Get())
        StateBehaviorExtensions::UnloadGameView(*this, v);
    // Empties the caller's handle, so a later HideView or LeaveView on it does nothing.
    view.Reset();
}

void TutorialBehaviour::LeaveView(engine::Handle<UI::TutorialView>& view) {
    // Set by CloseLesson before it removes the behaviour; without it the screen is going away and
    // there is no time for an outro.
    if (_closing) {
        HideView(view);
        return;
    }
    if (auto* v = view.Get()) {
        // Hidden now: the destruction itself waits for the end of the frame.
        v->GetObject().SetActive(false);
        engine::Destroy(&v->GetObject());
    }
    view.Reset();
}

}  // namespace Ombrel::Controllers::MainMachine
