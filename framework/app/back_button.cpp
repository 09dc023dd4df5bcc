// back_button.cpp -- a back press routed to the view on top.
#include "framework/app/back_button.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "framework/app/back_msg.h"
#include "framework/util/debug_log.h"

namespace Ombrel::Controllers {

namespace {

// Turns a back press into a message, collects the offers that handlers add to it, and runs the one
// whose view contains the topmost canvas. Within decides that by climbing the parents, and an
// object counts as within itself.
bool Within(const engine::SceneObject& object, const engine::SceneObject& root) {
    for (const engine::Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
        if (&t->GetObject() == &root)
            return true;
    }
    return false;
}

}  // namespace

void BackButton::Update(engine::Scene& scene, Util::ModularStateMachine::IMSM& machine) {
    const engine::ui::UiSystem& ui = engine::ui::UiSystem::Of(scene);
    const engine::Input* input = ui.GetInput();
    // A focused text field takes Escape to end its editing.
    if (input != nullptr && input->BackPressed() && ui.Selected() == nullptr)
        Press(scene, machine);
}

void BackButton::Press(engine::Scene& scene, Util::ModularStateMachine::IMSM& machine) {
    // SendMessage has to come before Offers is read, because the handlers fill the list during
    // delivery.
    MainMachine::BackMsg back;
    machine.SendMessage(back);
    const std::vector<engine::ui::Canvas*> canvases =
        engine::ui::UiSystem::Of(scene).CanvasesTopFirst();
    const engine::SceneObject* top = canvases.empty() ? nullptr : &canvases.front()->GetObject();
    const MainMachine::BackOffer* taken = nullptr;
    // There is no early exit, so the last matching offer wins: if offers 0 and 2 both contain the
    // top canvas, 2 runs.
    for (const MainMachine::BackOffer& offer : back.Offers()) {
        const engine::SceneObject* view = offer.view.Get();
        if (top != nullptr && view != nullptr && Within(*top, *view))
            taken = &offer;
    }
    if (taken == nullptr) {
        // Climbs to the outermost object so that the log names the whole screen rather than a
        // nested canvas.
        const engine::Transform* root = top != nullptr ? &top->GetTransform() : nullptr;
        while (root != nullptr && root->Parent() != nullptr)
            root = root->Parent();
        Util::DebugLog::Write(std::string("Back: ") + std::string(kNothing) + " on " +
                              (root != nullptr ? root->GetObject().Name() : "no screen"));
        return;
    }
    Util::DebugLog::Write("Back: " + taken->what);
    // An offer with an empty action still uses up the press and is logged.
    if (taken->action)
        taken->action();
}

}  // namespace Ombrel::Controllers
