// quit_confirm_behaviour.cpp -- the quit question as a floating behaviour.
#include "screens/quit/quit_confirm_behaviour.h"

#include "engine/core/log.h"
#include "engine/platform/quit_request.h"
#include "engine/scene/scene.h"
#include "framework/app/back_msg.h"
#include "framework/app/state_behavior_extensions.h"
#include "screens/common/scene_of.h"

namespace Ombrel::Controllers::MainMachine {

void QuitConfirmBehaviour::Open(Util::ModularStateMachine::StateBehaviorParent& opener) {
    // Enter publishes the view as shared data, so finding one means the question is already open
    // and a second Back does not stack another popup.
    if (!opener.Has<UI::QuitConfirmView>())
        opener.AddBehavior<QuitConfirmBehaviour>();
}

void QuitConfirmBehaviour::Enter() {
    engine::Scene* scene = SceneOf(*stm);
    // Has is asked before Get, so missing creation data leads to the logged error below.
    auto creation = Has<ViewCreationData>() ? Get<ViewCreationData>() : nullptr;
    if (scene == nullptr || creation == nullptr) {
        engine::Log::Error("QuitConfirmBehaviour: no scene or view creation data to show in");
        return;
    }
    // Built in code, not cloned from a template: no screen table lists it.
    engine::SceneObject& root = scene->CreateObject("QuitConfirmView");
    auto& view = root.AddComponent<UI::QuitConfirmView>();
    // The builder fills the button handles, so it must run before the listeners are attached.
    UI::BuildQuitConfirmView(root);
    StateBehaviorExtensions::SetUpView(view, *creation);
    _view = view;
    Set<UI::QuitConfirmView>(_view);
    if (auto* yes = view.YesButton.Get())
        AddListener(yes->onClick, [this] { Yes(); });
    if (auto* no = view.NoButton.Get())
        AddListener(no->onClick, [this] { No(); });
    // Back counts as No here. The popup is the object offered, and only while its view still
    // exists.
    AddMessageHandler<BackMsg>([this](const BackMsg& back) {
        if (auto* v = _view.Get())
            back.Offer(v->GetObject(), "closed the quit confirmation", [this] { No(); });
    });
}

// Quitting is only requested: the popup stays up, no longer interactable, until the loop ends.
void QuitConfirmBehaviour::Yes() {
    auto* view = _view.Get();
    if (view == nullptr)
        return;
    view->Interactable(false);  // the loop ends after this frame; no second answer
    engine::Log::Info("QuitConfirmBehaviour: the player quits");
    engine::QuitRequest::Of(view->GetScene()).Request();
}

void QuitConfirmBehaviour::No() {
    // Only removes the behaviour; unloading the view is left to Exit, which also serves when the
    // opener ends first.
    RemoveFloatingBehavior<QuitConfirmBehaviour>();
}

void QuitConfirmBehaviour::Exit() {
    StateBehaviorExtensions::UnloadGameView(*this, _view.Get());
    _view.Reset();
}

}  // namespace Ombrel::Controllers::MainMachine
