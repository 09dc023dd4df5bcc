// scripted_animation_test.cpp -- sequences place their children by APPEND and JOIN, skip
// children with nothing to animate, and a sound leaf plays when it ends.
#include "presentation/ui_animations/scripted_animation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/scene_audio.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "presentation/audio/sfx_manager.h"
#include "presentation/ui_animations/leaf_animations.h"
#include "presentation/ui_animations/play_audio_animation.h"
#include "presentation/ui_animations/sequence_animation.h"

namespace Ombrel::Util::UIAnimations {
namespace {

// Plays scripted animations on elements in a small scene and checks scale or sound at chosen
// moments. A leaf's Play gives back a tween, or nothing when it has no target, and a sequence
// arranges its children's tweens on one timeline. Steps of a hundredth of a second make the sample
// times easy to follow.
constexpr double kFrame = 1.0 / 100.0;

// Owns the scene, so the references returned by Element are valid only while the Stage lives.
struct Stage {
    engine::Scene scene;
    engine::ui::RectTransform& Element(const char* name) {
        return scene.CreateObject(name).AddComponent<engine::ui::RectTransform>();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            scene.AdvanceFrame(kFrame);
    }
};

// The scale goes linearly from 1 to 2 in half a second, so 0.25 s in it is 1.5. StartValue is the
// end of the animation here; it becomes the beginning only when From is set.
std::shared_ptr<ScaleAnimation> Grow(engine::ui::RectTransform* rect, AnimationAddBehaviour add) {
    auto a = std::make_shared<ScaleAnimation>();
    a->Target = rect;
    a->StartValue = 2.0f;
    a->Duration = 0.5f;
    a->Ease = engine::Ease::Linear;
    a->AddBehaviour = add;
    return a;
}

float ScaleOf(engine::ui::RectTransform& r) {
    return r.GetTransform().LocalScale().x;
}

TEST(SequenceAnimation, AppendJoinAppendRunsTheFirstTwoTogetherThenTheThird) {
    Stage s;
    auto& a = s.Element("A");
    auto& b = s.Element("B");
    auto& c = s.Element("C");
    SequenceAnimation seq;
    seq.Animations = {Grow(&a, AnimationAddBehaviour::APPEND),
                      Grow(&b, AnimationAddBehaviour::JOIN),
                      Grow(&c, AnimationAddBehaviour::APPEND)};
    std::optional<engine::Tween> played = seq.Play(s.scene);
    ASSERT_TRUE(played);
    // A and B share 0 to 0.5 s and C takes 0.5 to 1 s, so the total is 1 s, not 1.5 s.
    EXPECT_NEAR(played->Duration(), 1.0f, 1e-4f);
    s.Run(0.25);
    EXPECT_NEAR(ScaleOf(a), 1.5f, 0.05f);
    EXPECT_NEAR(ScaleOf(b), 1.5f, 0.05f);
    // C's turn has not come, so its scale must be exactly the initial 1, with no tolerance.
    EXPECT_FLOAT_EQ(ScaleOf(c), 1.0f);
    // Now at 0.75 s: A and B are done and C is halfway through its own half second.
    s.Run(0.5);
    EXPECT_FLOAT_EQ(ScaleOf(a), 2.0f);
    EXPECT_FLOAT_EQ(ScaleOf(b), 2.0f);
    EXPECT_NEAR(ScaleOf(c), 1.5f, 0.05f);
}

TEST(SequenceAnimation, ALeafWithoutTargetPlaysNothingAndIsSkipped) {
    Stage s;
    auto& a = s.Element("A");
    auto empty = Grow(nullptr, AnimationAddBehaviour::APPEND);
    EXPECT_FALSE(empty->Play(s.scene));
    SequenceAnimation seq;
    seq.Animations = {empty, Grow(&a, AnimationAddBehaviour::APPEND)};
    std::optional<engine::Tween> played = seq.Play(s.scene);
    ASSERT_TRUE(played);
    // The empty leaf adds no gap: the length is that of the one real child, 0.5 s instead of 1 s.
    EXPECT_NEAR(played->Duration(), 0.5f, 1e-4f);
}

TEST(TweenerScriptedAnimation, FromStartsAtTheGivenValueAndEndsWhereTheTargetWas) {
    Stage s;
    auto& a = s.Element("A");
    auto grow = Grow(&a, AnimationAddBehaviour::APPEND);
    grow->StartValue = 0.5f;
    grow->From = true;
    grow->Delay = 0.2f;
    grow->Play(s.scene);
    // No frame has passed and the 0.2 s delay is still ahead, yet the starting scale is already
    // applied. The element would otherwise show its final size during the delay.
    EXPECT_FLOAT_EQ(ScaleOf(a), 0.5f);
    // Delay and animation end at 0.2 + 0.5 = 0.7 s, so 0.8 s is past the end.
    s.Run(0.8);
    EXPECT_FLOAT_EQ(ScaleOf(a), 1.0f);
}

TEST(PlayAudioAnimation, WithoutDurationPlaysItsSoundAfterAHundredthOfASecond) {
    engine::AudioConfig config;
    config.driver = "dummy";
    engine::AudioSystem audio(config);
    engine::AudioClipCache clips(audio, BB_ASSETS_DIR);
    Stage s;
    engine::SceneAudio::Of(s.scene).SetSystem(&audio);
    engine::SceneAudio::Of(s.scene).SetClips(&clips);
    SfxManager* sfx = SfxManager::Instance(s.scene);
    auto event = std::make_shared<Model::Gameplay::SimpleAudioEvent>();
    event->name = "click";
    event->clips = {"sfx_button_click"};
    auto pool = std::make_shared<Model::Gameplay::AudioEventPool>();
    pool->name = "ui";
    pool->audioBufferSize = 2;
    pool->audioEvents = {event};
    sfx->SetAudioPools({pool});
    // Looks at every voice, because the pool has two and the test does not care which one is used.
    auto playsNow = [&] {
        for (std::size_t i = 0; i < sfx->VoiceCount(); ++i)
            if (sfx->Voice(i)->IsPlaying())
                return true;
        return false;
    };
    PlayAudioAnimation sound;
    sound.AudioEvent = event;
    std::optional<engine::Tween> played = sound.Play(s.scene);
    ASSERT_TRUE(played);
    EXPECT_FLOAT_EQ(played->Duration(), PlayAudioAnimation::kMinimumDuration);
    EXPECT_FALSE(playsNow());
    // The sound comes at the end of the tween, at 0.01 s. After 0.005 s it must still be silent;
    // the next step reaches 0.011 s and passes the end.
    s.scene.AdvanceFrame(0.005);
    EXPECT_FALSE(playsNow());
    s.scene.AdvanceFrame(0.006);
    EXPECT_TRUE(playsNow());
    // Detaches the audio system while it still exists, since no fixture does it for this test.
    engine::SceneAudio::Of(s.scene).SetSystem(nullptr);
}

}  // namespace
}  // namespace Ombrel::Util::UIAnimations
