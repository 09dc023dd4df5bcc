// state_behavior_extensions.cpp -- view set-up, intro and outro routines.
#include "framework/app/state_behavior_extensions.h"

#include <optional>
#include <utility>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "framework/app/view_motion.h"

namespace Ombrel::Controllers {
namespace {

// Copies of a template keep handles into the template; a canvas outside the view's own
// tree is one of those and is looked up again in the copy.
bool InTree(const engine::SceneObject& root, const engine::ui::Canvas* canvas) {
    // A null canvas skips the loop and yields false, so SetUp treats an unset canvas like one
    // outside the tree.
    for (const engine::Transform* t = canvas ? &canvas->GetObject().GetTransform() : nullptr; t;
         t = t->Parent()) {
        if (&t->GetObject() == &root)
            return true;
    }
    return false;
}

// Both parameters are taken by value because the coroutine outlives the caller's statement;
// references could dangle once it suspends. Without a wait, the callback runs with no suspension
// before it.
engine::Routine CallAfter(std::optional<engine::Wait> wait, std::function<void()> callback) {
    if (wait)
        co_await *wait;
    if (callback)
        callback();
}

// Keeps a handle and resolves it only after the wait, since the object may have been removed
// meanwhile.
engine::Routine DestroyAfter(std::optional<engine::Wait> wait,
                             engine::Handle<engine::SceneObject> object) {
    if (wait)
        co_await *wait;
    engine::Destroy(object.Get());
}

}  // namespace

engine::SceneObject* StateBehaviorExtensions::Instantiate(const ViewTemplate& viewTemplate) {
    engine::SceneObject* original = viewTemplate.Get();
    if (!original)
        return nullptr;
    engine::SceneObject& copy = engine::Templates::Clone(*original);
    // The copy is activated explicitly, so a template may be stored inactive.
    copy.SetActive(true);
    return &copy;
}

void StateBehaviorExtensions::SetUp(UI::View& view, ViewCreationData& creationData,
                                    std::function<void()> introCompleteCallback) {
    engine::SceneObject& root = view.GetObject();
    // Must run before the camera and scaler are set, or those settings would go to a canvas
    // outside this copy.
    if (!InTree(root, view.Canvas.Get()))
        view.Canvas = root.GetComponentInChildren<engine::ui::Canvas>();
    if (auto* canvas = view.Canvas.Get()) {
        canvas->worldCamera = creationData.Camera;
        canvas->planeDistance = 1.0f;
        if (auto* scaler = canvas->GetObject().GetComponent<engine::ui::CanvasScaler>())
            scaler->referenceResolution = creationData.referenceResolution;
    }
    if (auto* animations = UI::ViewMotion::Of(root.GetScene()).Dress(root)) {
        // The completion routine runs on the view's own ViewAnimations, which lets UnloadGameView
        // cancel it with StopAllRoutines.
        std::optional<engine::Wait> intro = animations->PlayIntro();
        animations->StartRoutine(CallAfter(std::move(intro), std::move(introCompleteCallback)));
    } else if (introCompleteCallback) {
        introCompleteCallback();
    }
}

void StateBehaviorExtensions::UnloadGameView(Behavior& behavior, UI::View* view) {
    (void)behavior;
    // LoadView::Exit passes null when its Enter returned early or the view is already gone.
    if (!view)
        return;
    if (auto* canvas = view->Canvas.Get()) {
        // The view stays alive during its outro, so its raycaster is switched off first to stop it
        // taking touches while closing.
        if (auto* raycaster = canvas->GetObject().GetComponent<engine::ui::GraphicRaycaster>())
            raycaster->SetEnabled(false);
    }
    engine::SceneObject& root = view->GetObject();
    if (auto* animations = root.GetComponent<UI::ViewAnimations>()) {
        // A view closing during its intro goes straight out; its intro never reports done.
        animations->StopAllRoutines();
        std::optional<engine::Wait> outro = animations->PlayOutro();
        // Has to start after StopAllRoutines, which would otherwise cancel it and leave the view
        // undestroyed.
        animations->StartRoutine(DestroyAfter(std::move(outro), root.GetHandle()));
    } else {
        engine::Destroy(&root);
    }
}

}  // namespace Ombrel::Controllers
