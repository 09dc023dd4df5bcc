// gun_volley_test.cpp -- the firing sequence on a virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "gameplay/shooting/gun_volley.h"
#include "model/gameplay/gun.h"
#include "model/gameplay/rules.h"
#include "tests/model/gameplay/test_assets.h"

namespace Ombrel::Model::Gameplay {
namespace {

// Runs FireVolley as a routine on a bare scene whose clock moves in hand-driven frames of kFrame
// seconds, with no match or player. Fixture ties the parts together: Fire starts the routine on a
// Host component and Run advances the clock. RecordingGenerator takes the volley's calls, logging
// their order and the time of each shot and keeping the bodies it hands out. The tests then read
// the log, the bodies and the callback count.
constexpr double kFrame = 0.02;

class Host : public engine::Component {};

// Records every call with the game time it happened at.
class RecordingGenerator final : public IBulletGenerator {
public:
    struct Body final : IBulletBody {
        bool hasBody = false;
        engine::Vector2 velocity;
        void EnsureRigidBody() override { hasBody = true; }
        void SetVelocity(engine::Vector2 v) override { velocity = v; }
    };

    explicit RecordingGenerator(engine::Scene& scene) : _scene(scene) {}

    std::vector<std::string> calls;
    std::vector<float> shotTimes;
    // Held by pointer so that the addresses already handed to the volley stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<Body>> bullets;

    void StartShooting(const std::string& muzzle) override { calls.push_back("start " + muzzle); }
    void FiredShot() override {
        calls.push_back("shot");
        shotTimes.push_back(Now());
    }
    IBulletBody* GenerateBullet(const Gun&, int index) override {
        calls.push_back("bullet " + std::to_string(index));
        bullets.push_back(std::make_unique<Body>());
        return bullets.back().get();
    }

private:
    float Now() const { return _scene.GetTime().ScaledTime(); }
    engine::Scene& _scene;
};

struct Fixture {
    engine::Scene scene;
    Host& host = scene.CreateObject("shooter").AddComponent<Host>();
    RecordingGenerator generator{scene};
    // The cast drops const so that the fixture and the tests can set fields on the gun before
    // firing.
    std::shared_ptr<Gun> gun = std::const_pointer_cast<Gun>(Testing::MakeGun("Shotgun", 4, 10, 3));
    int callbacks = 0;
    float callbackTime = -1.0f;

    Fixture() {
        gun->muzzleVfx = "fx_muzzle_flash";
        gun->firingSpeed = 0.1f;
    }
    // The callback captures this fixture and the routine uses its generator, so the fixture must
    // outlive the volley.
    engine::RoutineHandle Fire(int upgradedShots = 0) {
        return host.StartRoutine(
            Ombrel::Gameplay::FireVolley(*gun, &generator, {0.0f, 1.0f}, 0, upgradedShots, [this] {
                ++callbacks;
                callbackTime = scene.GetTime().ScaledTime();
            }));
    }
    void Run(double seconds) {
        // The small slack keeps rounding in the summed time from adding a frame. Run(0.15) takes 8
        // frames, which is 0.16 s.
        for (double t = 0; t < seconds - 1e-9; t += kFrame)
            scene.AdvanceFrame(kFrame);
    }
};

TEST(GunVolley, ThreeBulletsTimesFourShotsThenTheCallback) {
    Fixture f;
    engine::RoutineHandle h = f.Fire();
    f.Run(1.0);
    EXPECT_FALSE(h.IsRunning());
    ASSERT_EQ(f.generator.bullets.size(), 12u);
    ASSERT_EQ(f.generator.shotTimes.size(), 4u);
    for (std::size_t i = 1; i < f.generator.shotTimes.size(); ++i) {
        // A routine resumes only on a frame, so a shot may be off by up to one frame.
        EXPECT_NEAR(f.generator.shotTimes[i] - f.generator.shotTimes[i - 1], 0.1f, kFrame + 1e-4);
    }
    EXPECT_EQ(f.callbacks, 1);
    // The callback waits one more firing interval after the last shot: shots at about 0, 0.1, 0.2
    // and 0.3 s, callback at 0.4 s.
    EXPECT_NEAR(f.callbackTime - f.generator.shotTimes.back(), 0.1f, kFrame + 1e-4);

    // The sixth entry is the second shot, which shows that the muzzle effect is not started again
    // for it.
    const std::vector<std::string> firstShot = {
        "start fx_muzzle_flash", "shot", "bullet 0", "bullet 1", "bullet 2", "shot"};
    EXPECT_EQ(std::vector<std::string>(f.generator.calls.begin(), f.generator.calls.begin() + 6),
              firstShot);

    // Each bullet leaves along the aim turned by its offset (-10, 0, +10 degrees), with a body.
    for (int b = 0; b < 3; ++b) {
        const auto& body = *f.generator.bullets[b];
        EXPECT_TRUE(body.hasBody);
        // The aim (0, 1) is 90 degrees, so the three bullets leave at 80, 90 and 100.
        float angle = std::atan2(body.velocity.y, body.velocity.x) * 180.0f / 3.14159265f;
        EXPECT_NEAR(angle, 90.0f + f.gun->bullets[b].angleOffset, 1e-3);
    }
}

TEST(GunVolley, StoppingPartWayFiresNoMoreAndNeverCallsBack) {
    Fixture f;
    engine::RoutineHandle h = f.Fire();
    f.Run(0.15);  // two groups out
    ASSERT_EQ(f.generator.bullets.size(), 6u);
    h.Stop();
    // Longer than a whole volley takes, so a routine still alive would show itself.
    f.Run(1.0);
    EXPECT_EQ(f.generator.bullets.size(), 6u);
    EXPECT_EQ(f.callbacks, 0);
}

TEST(GunVolley, NoShotsCallsBackAtOnce) {
    Fixture f;
    f.gun->baseShots = RemoteInt::Fixed(0);
    f.gun->maxShots = RemoteInt::Fixed(0);
    f.Fire();
    // Checked without running a frame: the routine gets as far as the callback inside
    // StartRoutine.
    EXPECT_EQ(f.callbacks, 1);
    EXPECT_TRUE(f.generator.bullets.empty());
    EXPECT_EQ(f.generator.calls, std::vector<std::string>{"start fx_muzzle_flash"});
}

}  // namespace
}  // namespace Ombrel::Model::Gameplay
