// touch_fixture.h -- the real game headless with a player's hands: pointer, touches and the
// back key fed through engine::Input as the platform feeds them, on a 720 x 1480 screen.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "screens/playing/play_view.h"
#include "tests/screens/support/game_fixture.h"

namespace Ombrel::Screens::Testing {

class TouchFixture : public GameFixture {
protected:
    static constexpr engine::Vector2 kScreen{720.0f, 1480.0f};

    TouchFixture() {
        engine::RenderSystem::Of(scene).SetScreenSize(kScreen);
        engine::ui::UiSystem::Of(scene).SetInput(&input);
        scene.CreateObject("Hand").AddComponent<Controllers::MainMachine::PlayerHand>().input =
            &input;
    }

    void Frame() {
        Frames(1);
        input.BeginFrame();
    }
    void Back() {
        input.KeyDown(engine::Key::Escape);
        Frame();
        input.KeyUp(engine::Key::Escape);
        Frame();
    }
    // A finger (and with it the pointer) down for a frame, then up.
    void Tap(engine::Vector2 at) {
        input.TouchDown(1, at);
        Frame();
        input.TouchUp(1, at);
        Frame();
    }
    // Whether a tap at `at` would press a button of the tree under `root`.
    bool OnButtonOf(engine::Vector2 at, const engine::SceneObject& root) {
        engine::SceneObject* hit = engine::ui::UiSystem::Of(scene).RaycastTop(at);
        engine::SceneObject* button =
            engine::ui::FindHandlerObject<engine::ui::IPointerClickHandler>(hit);
        for (const engine::Transform* t = button ? &button->GetTransform() : nullptr; t;
             t = t->Parent())
            if (&t->GetObject() == &root)
                return true;
        return false;
    }
    // Taps a 9 x 18 grid over the whole screen, leaving out the points on `popup`'s
    // own buttons; returns how many points were tapped.
    int TapGridAround(const engine::SceneObject& popup) {
        int tapped = 0;
        for (int row = 0; row < 18; ++row) {
            for (int column = 0; column < 9; ++column) {
                const engine::Vector2 at{kScreen.x * (column + 0.5f) / 9.0f,
                                         kScreen.y * (row + 0.5f) / 18.0f};
                if (OnButtonOf(at, popup))
                    continue;
                Tap(at);
                ++tapped;
            }
        }
        return tapped;
    }
    bool LoggedBack(const std::string& what) { return Logged("Back: " + what); }

    engine::Input input;
};

}  // namespace Ombrel::Screens::Testing
