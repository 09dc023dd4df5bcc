// ui_fixture.h -- a scene with one canvas at the reference size and injected input.
#pragma once

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// Sets up a scaled canvas with a raycaster and plays pointer gestures on it. Tests place objects
// with Element and give points in canvas units; Tap and Drag turn these into screen points through
// Screen, feed them to the input and run frames. Press, moves and release each get a frame of
// their own, so the UI handles them one after another.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        RenderSystem::Of(scene).SetScreenSize({720, 1480});  // half the reference size
        UiSystem::Of(scene).SetInput(&input);
        SceneObject& o = scene.CreateObject("Canvas");
        canvas = &o.AddComponent<Canvas>();
        o.AddComponent<CanvasScaler>();
        raycaster = &o.AddComponent<GraphicRaycaster>();
    }

    // An element centred at `center` (canvas units from the canvas centre).
    SceneObject& Element(const char* name, Vector2 center, Vector2 size,
                         Transform* parent = nullptr, bool withImage = true) {
        SceneObject& o =
            scene.CreateObject(name, parent != nullptr ? parent : &canvas->GetTransform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = center;
        rt.sizeDelta = size;
        // Pass false for plain containers and for objects that get a Text instead.
        if (withImage)
            o.AddComponent<Image>();
        return o;
    }

    // Canvas units from the centre to screen points (scale 0.5 about (360, 740)).
    static Vector2 Screen(Vector2 canvas) { return {360 + canvas.x * 0.5f, 740 + canvas.y * 0.5f}; }

    void Frame() {
        // The scene runs first, so events injected before this call are still there for it to
        // read; BeginFrame then starts the next input frame.
        scene.AdvanceFrame(1.0 / 60.0);
        input.BeginFrame();
    }
    void Tap(Vector2 canvasPoint) {
        input.PointerDown(Screen(canvasPoint));
        Frame();
        input.PointerUp(Screen(canvasPoint));
        Frame();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        input.PointerDown(Screen(from));
        Frame();
        // Starts at 1 because the press was already at from. With 4 steps from x 0 to 200 the
        // moves go to 50, 100, 150 and 200, so the last one lands on to.
        for (int i = 1; i <= steps; ++i) {
            input.PointerMove(Screen(Vector2::Lerp(from, to, static_cast<float>(i) / steps)));
            Frame();
        }
        input.PointerUp(Screen(to));
        Frame();
    }

    Scene scene;
    Input input;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

}  // namespace engine::ui
