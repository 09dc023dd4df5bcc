// camera_shake_test.cpp -- a shake moves the main camera and leaves it where it was; a new
// shake first finishes whatever the camera was doing.
#include "presentation/effects/camera_shake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace Ombrel::Controllers::Effects {
using Model::Gameplay::ShakePreset;
namespace {

// Plays shakes in a scene whose main camera rests at (0, 0, -10), advances time by hand and
// follows the camera's local position. Besides the movement itself, the tests check that no tween
// is left running afterwards.
constexpr double kFrame = 1.0 / 60.0;

struct CameraScene {
    engine::Scene scene;
    engine::Transform* camera = nullptr;
    CameraScene() {
        engine::SceneObject& o = scene.CreateObject("Main Camera");
        o.AddComponent<engine::Camera>().isMain = true;
        camera = &o.GetTransform();
        camera->SetLocalPosition({0, 0, -10});
    }
    // Adds the sideways and vertical offsets and ignores depth. It also advances the scene, so it
    // doubles as a way to let time pass when the result is dropped.
    float MaxOffsetOver(int frames) {
        float most = 0.0f;
        for (int i = 0; i < frames; ++i) {
            scene.AdvanceFrame(kFrame);
            engine::Vector3 p = camera->LocalPosition();
            most = std::max(most, std::abs(p.x) + std::abs(p.y));
        }
        return most;
    }
};

TEST(CameraShake, ShakesTheMainCameraAndLeavesItInPlace) {
    CameraScene s;
    ShakePreset preset;
    preset.duration = 0.5f;
    preset.strength = 1.0f;
    PlayCameraShake(preset, s.scene);
    // Twenty frames are 0.33 s, inside the 0.5 s shake; the next twenty reach 0.67 s, after its
    // end.
    EXPECT_GT(s.MaxOffsetOver(20), 0.05f);
    s.MaxOffsetOver(20);  // past the end
    EXPECT_EQ(s.camera->LocalPosition(), engine::Vector3(0, 0, -10));
    EXPECT_EQ(engine::tween::ActiveCount(s.scene), 0);
}

TEST(CameraShake, ANewShakeFinishesTheCamerasTweensFirst) {
    CameraScene s;
    // This move would take 2 s, but only about 0.5 s passes in the whole test. Ending at x = 4
    // therefore means the shake jumped the move to its end, not cancelled it, before taking its
    // rest position.
    engine::tween::LocalMove(*s.camera, {4, 0, -10}, 2.0f);
    s.scene.AdvanceFrame(kFrame);
    ShakePreset preset;
    preset.duration = 0.2f;
    PlayCameraShake(preset, s.scene);
    s.MaxOffsetOver(30);
    EXPECT_EQ(s.camera->LocalPosition(), engine::Vector3(4, 0, -10));  // the move completed
    EXPECT_EQ(engine::tween::ActiveCount(s.scene), 0);
}

TEST(CameraShake, WithoutACameraNothingHappens) {
    engine::Scene scene;
    PlayCameraShake(ShakePreset{}, scene);
    EXPECT_EQ(engine::tween::ActiveCount(scene), 0);
}

}  // namespace
}  // namespace Ombrel::Controllers::Effects
