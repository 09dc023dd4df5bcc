// state_behavior_extensions.h -- what behaviours do with views: load one from its
// template (its canvas set up, its intro played), unload one (its outro played,
// then destroyed), and fill a layout container with item views.
//
// Intro and outro routines run on the view's own animations component, so they end
// with the view, never on the machine's routine host.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"
#include "engine/scene/transform.h"
#include "framework/app/view.h"
#include "framework/app/view_animations.h"
#include "framework/app/view_creation_data.h"
#include "framework/msm/state_behavior_parent.h"

namespace Ombrel::Controllers {

class StateBehaviorExtensions {
public:
    using Behavior = Util::ModularStateMachine::StateBehaviorParent;

    // A new, active copy of T's template with its canvas drawing through the UI camera;
    // `introCompleteCallback` (if any) runs once the view's intro has played (at once
    // without intro animations). Null when T has no usable template.
    template <typename T>
    static engine::Handle<T> LoadGameView(Behavior& behavior, ViewCreationData& creationData,
                                          std::function<void()> introCompleteCallback = {}) {
        (void)behavior;
        engine::SceneObject* copy = Instantiate(creationData.GetViewTemplate<T>());
        if (!copy)
            return {};
        T* view = copy->GetComponent<T>();
        if (!view) {
            engine::Log::Error("LoadGameView: the template of " + Util::ShortNameOf<T>() +
                               " has no " + Util::ShortNameOf<T>());
            engine::Destroy(copy);
            return {};
        }
        SetUp(*view, creationData, std::move(introCompleteCallback));
        return view;
    }

    // What loading does to a view once it exists, for a view built in code instead of
    // cloned from a template: its canvas through the UI camera, its intro.
    static void SetUpView(UI::View& view, ViewCreationData& creationData,
                          std::function<void()> introCompleteCallback = {}) {
        SetUp(view, creationData, std::move(introCompleteCallback));
    }

    // Stops the view taking touches at once, plays its outro and then destroys it. An
    // empty view is ignored.
    static void UnloadGameView(Behavior& behavior, UI::View* view);

    // Fills `container` with `numItems` item views cloned from its first child and
    // returns their T components, appended to `children` when one is given.
    template <typename T>
    static std::vector<engine::Handle<T>> PopulateContainer(
        Behavior& behavior, engine::Transform& container, int numItems,
        std::vector<engine::Handle<T>>* children = nullptr) {
        (void)behavior;
        std::vector<engine::Handle<T>> fresh;
        std::vector<engine::Handle<T>>& list = children ? *children : fresh;
        engine::Transform* first = container.GetChild(0);
        if (!first) {
            engine::Log::Error("PopulateContainer: " + container.GetObject().Name() +
                               " has no item to copy");
            return list;
        }
        T* itemTemplate = first->GetObject().template GetComponent<T>();
        if (numItems <= 0) {
            first->GetObject().SetActive(false);
            return list;
        }
        first->GetObject().SetActive(true);
        list.push_back(itemTemplate);
        for (int i = 1; i < numItems; ++i) {
            if (engine::Transform* child = container.GetChild(i)) {
                child->GetObject().SetActive(true);
                list.push_back(child->GetObject().template GetComponent<T>());
            } else {
                engine::SceneObject& copy =
                    engine::Templates::Clone(first->GetObject(), &container, false);
                list.push_back(copy.GetComponent<T>());
            }
        }
        for (int i = numItems; i < container.ChildCount(); ++i)
            container.GetChild(i)->GetObject().SetActive(false);
        return list;
    }

private:
    static engine::SceneObject* Instantiate(const ViewTemplate& viewTemplate);
    static void SetUp(UI::View& view, ViewCreationData& creationData,
                      std::function<void()> introCompleteCallback);
};

}  // namespace Ombrel::Controllers
