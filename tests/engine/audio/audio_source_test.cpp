// audio_source_test.cpp -- voices on scene objects: timing on the scene's clock, the
// scene's audio system and clip cache.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/scene_audio.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "tests/engine/audio/test_wav.h"

namespace engine {
namespace {

// Sixty steps make one second of scene time.
constexpr double kFrame = 1.0 / 60.0;

// Members are destroyed in reverse order: the scene with its sources goes first, then the clip,
// then the audio system both depend on. The scene is not connected to the audio system until a
// test calls SetSystem.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : audio(Config()) {
        auto wav = MakeWav(22050);  // one second
        oneSecond = AudioClip::FromMemory(audio, wav.data(), wav.size(), "tone");
    }
    // Static because it runs in the initialiser list, before any member exists. SDL's "dummy"
    // driver lets the tests run on machines without a sound device.
    static AudioConfig Config() {
        AudioConfig c;
        c.driver = "dummy";
        return c;
    }
    AudioSource& Source() { return scene.CreateObject("Voice").AddComponent<AudioSource>(); }
    // Adding 0.5 rounds to the nearest whole frame, so 0.5 s gives 30 frames even if the division
    // lands just under 30.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i)
            scene.AdvanceFrame(kFrame);
    }

    AudioSystem audio;
    AudioClipPtr oneSecond;
    Scene scene;
};

// The one-second clip lasts 1 / pitch seconds: 0.5 s at pitch 2 and 2 s at pitch 0.5. Each case
// checks 0.05 s, three frames, either side of that end.
TEST_F(AudioSourceTest, PlayingLastsTheClipOverPitchOnTheUnscaledClock) {
    struct Case {
        float pitch;
        bool loop;
        double stillPlayingAt;
        double stoppedAt;  // 0: never
    };
    for (Case c : {Case{1, false, 0.95, 1.05}, Case{2, false, 0.45, 0.55},
                   Case{0.5f, false, 1.95, 2.05}, Case{1, true, 5.0, 0}}) {
        // This local scene has no audio system attached, so its own clock alone decides when the
        // sound ends.
        Scene s;
        s.GetTime().SetTimeScale(0.0f);  // a paused game still hears its sounds end
        AudioSource& src = s.CreateObject("Voice").AddComponent<AudioSource>();
        src.SetClip(oneSecond);
        src.SetPitch(c.pitch);
        src.SetLoop(c.loop);
        src.Play();
        EXPECT_TRUE(src.IsPlaying());
        double t = 0;
        // t carries over between calls, so the second call continues from the first. The
        // half-frame margin stops rounding in the running sum from adding a frame: 0.95 s is
        // exactly 57 steps.
        auto runTo = [&](double until) {
            for (; t + kFrame / 2 < until; t += kFrame)
                s.AdvanceFrame(kFrame);
        };
        runTo(c.stillPlayingAt);
        EXPECT_TRUE(src.IsPlaying()) << "pitch " << c.pitch;
        if (c.stoppedAt > 0) {
            runTo(c.stoppedAt);
            EXPECT_FALSE(src.IsPlaying()) << "pitch " << c.pitch;
            EXPECT_EQ(src.PlayingTime(), 0.0f);
        }
    }
}

TEST_F(AudioSourceTest, WithoutASystemItKeepsItsSettingsSilently) {
    AudioSource& src = Source();
    src.SetVolume(3.0f);
    EXPECT_EQ(src.Volume(), 1.0f);  // clamped
    src.Play();
    EXPECT_FALSE(src.IsPlaying());  // no clip: nothing
    src.SetClip(oneSecond);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    // Channel -1 asks the mixer for the count over all channels. None is in use, although the
    // source reports that it is playing.
    EXPECT_EQ(Mix_Playing(-1), 0);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_F(AudioSourceTest, PlaysThroughTheScenesSystemAndStopsWhenDisabled) {
    // The dummy device plays in real time: a long clip keeps a loaded machine from ending
    // it between two checks.
    auto wav = MakeWav(22050 * 30);
    AudioClipPtr longClip = AudioClip::FromMemory(audio, wav.data(), wav.size(), "long");
    // From here on the scene's sources take real mixer channels, which Mix_Playing counts.
    SceneAudio::Of(scene).SetSystem(&audio);
    AudioSource& src = Source();
    src.SetClip(longClip);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
    src.Play();  // a new Play cuts the old one on the same channel
    EXPECT_EQ(Mix_Playing(-1), 1);
    src.SetEnabled(false);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);

    AudioSource& music = Source();
    music.SetOutput(&audio.MusicGroup());
    music.SetClip(oneSecond);
    // Looping keeps the one-second clip from ending by itself, so the zero count below can only
    // come from destroying the source.
    music.SetLoop(true);
    music.Play();
    Seconds(0.5);
    DestroyImmediate(&music.GetObject());
    EXPECT_EQ(Mix_Playing(-1), 0);  // a destroyed source lets go of its channel
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectFirstBecomesActive) {
    SceneObject& o = scene.CreateObject("Voice");
    // Deactivated before the component is added, so playOnAwake and the clip are both set by the
    // time the object first becomes active.
    o.SetActive(false);
    auto& src = o.AddComponent<AudioSource>();
    src.playOnAwake = true;
    src.SetClip(oneSecond);
    EXPECT_FALSE(src.IsPlaying());
    src.Play();
    EXPECT_FALSE(src.IsPlaying());  // an inactive object plays nothing
    o.SetActive(true);
    EXPECT_TRUE(src.IsPlaying());
}

TEST_F(AudioSourceTest, ClipCacheDecodesEachFileOnce) {
    auto folder = std::filesystem::temp_directory_path() / "bb_audio_clip_cache";
    std::filesystem::create_directories(folder / "sfx");
    auto wav = MakeWav(2205);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // cache reads it.
    std::ofstream(folder / "sfx" / "hit.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

    LogCapture log;
    EXPECT_EQ(SceneAudio::Of(scene).Clip("sfx/hit.wav"), nullptr);  // no cache attached
    AudioClipCache clips(audio, folder);
    SceneAudio::Of(scene).SetClips(&clips);
    AudioClipPtr hit = SceneAudio::Of(scene).Clip("sfx/hit.wav");
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->Length(), 0.1f, 0.01f);
    // A different spelling of the same path returns the same clip pointer, so the cache compares
    // normalized paths.
    EXPECT_EQ(clips.Get("sfx/../sfx/hit.wav"), hit);
    EXPECT_EQ(clips.Get("sfx/missing.wav"), nullptr);
    EXPECT_EQ(clips.Get("sfx/missing.wav"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // a missing file is reported once
    // One entry for the clip and one for the missing file. Remembering the failure is what keeps
    // the second lookup from logging again.
    EXPECT_EQ(clips.Count(), 2u);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
