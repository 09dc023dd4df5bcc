// ui_system.h -- the scene's UI machinery: turns the frame's pointer input into UI
// events (before Update), lays out layout groups (before drawing), hit-tests
// canvases, and holds the localiser texts translate with.
//
//   UiSystem::Of(scene).SetInput(&input);
#pragma once

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine::ui {

class Canvas;

struct RaycastHit {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class UiSystem final : public SceneExtension {
public:
    explicit UiSystem(Scene& scene);
    static UiSystem& Of(Scene& scene) { return scene.GetExtension<UiSystem>(); }

    void SetInput(const Input* input) { _input = input; }
    void SetLocalizer(const TextLocalizer* localizer) { _localizer = localizer; }
    const TextLocalizer* Localizer() const { return _localizer; }
    const Input* GetInput() const { return _input; }

    // Everything under `screen` that takes the pointer, topmost first.
    std::vector<RaycastHit> RaycastAll(Vector2 screen) const;
    SceneObject* RaycastTop(Vector2 screen) const;
    // True when the topmost element under `screen` lies on a canvas drawn above the one
    // `reader` is on; for a reader on no canvas (the playfield), when any element is there.
    // Code that reads the pointer itself asks this, so popups and buttons keep their touches.
    bool IsOverHigherCanvas(Vector2 screen, const SceneObject& reader) const;

    // Pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10.0f;

    // The element keyboard input goes to (a focused text field); null for none.
    void SetSelected(SceneObject* object);
    SceneObject* Selected() const { return _selected.Get(); }

    // Runs the pointer events for this frame's input now (the frame hook calls it).
    void ProcessInput();
    // Lays out every layout group now (the frame hook calls it before drawing).
    void RunLayout();

    const PointerEventData& Pointer() const { return _pointer; }

    // Root canvases that take touches, topmost first (the order of RaycastAll).
    std::vector<Canvas*> CanvasesTopFirst() const;

private:
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);

    Scene& _scene;
    const Input* _input = nullptr;
    const TextLocalizer* _localizer = nullptr;
    PointerEventData _pointer;
    bool _pressed = false;
    Handle<SceneObject> _clickTarget;
    Handle<SceneObject> _selected;
    SystemRegistration _inputHook;
    SystemRegistration _layoutHook;
};

}  // namespace engine::ui
