// sfx_manager_test.cpp -- the audio manager's voice ring, pools, volumes and music.
#include "presentation/audio/sfx_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/scene_audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "presentation/audio/audio_components.h"

namespace Ombrel::Util {
namespace {

using Model::Gameplay::CompositeAudioEvent;
using Model::Gameplay::SimpleAudioEvent;

// Drives the audio manager through a dummy audio driver and judges it by the voices it hands back.
// The fixture gives the scene an audio system and a clip cache, then asks the scene for its
// manager. Tests that play events first hand over a set of pools, then play by name or by pointer
// and read the clip, volume, pitch or playing state from the returned source. Time moves only when
// Frames advances the scene, so sounds started in a row without it all overlap.
constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<SimpleAudioEvent> Simple(const std::string& name, const std::string& clip) {
    auto e = std::make_shared<SimpleAudioEvent>();
    e->name = name;
    e->clips = {clip};
    return e;
}

Asset<AudioEventPool> Pool(const std::string& name, int voices,
                           std::vector<Asset<AudioEvent>> events = {}) {
    // The events are shared, not copied, so a test can keep its own pointer to one and play it
    // directly.
    auto p = std::make_shared<AudioEventPool>();
    p->name = name;
    p->audioBufferSize = voices;
    p->audioEvents = std::move(events);
    return p;
}

engine::AudioConfig Dummy() {
    engine::AudioConfig c;
    c.driver = "dummy";
    return c;
}

class SfxManagerTest : public ::testing::Test {
protected:
    // The clip cache is built from the audio system, so audio has to be declared, and therefore
    // constructed, before clips.
    SfxManagerTest() : audio(Dummy()), clips(audio, BB_ASSETS_DIR) {
        engine::SceneAudio::Of(scene).SetSystem(&audio);
        engine::SceneAudio::Of(scene).SetClips(&clips);
        sfx = SfxManager::Instance(scene);
    }
    // The body of the destructor runs before any member is destroyed, so the scene lets go of the
    // audio system while both still exist.
    ~SfxManagerTest() override { engine::SceneAudio::Of(scene).SetSystem(nullptr); }

    // A null voice or a voice without a clip gives an empty name, so a failed Play shows up as a
    // mismatch instead of a null dereference.
    std::string ClipOf(engine::AudioSource* voice) {
        return voice != nullptr && voice->Clip() ? voice->Clip()->Name() : std::string();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.AdvanceFrame(kFrame);
    }

    // Members are destroyed in reverse order: the scene goes first, then the cache, then the
    // system. The scene holds plain pointers to the other two, so it must not outlive them.
    engine::AudioSystem audio;
    engine::AudioClipCache clips;
    engine::Scene scene;
    SfxManager* sfx = nullptr;
};

TEST_F(SfxManagerTest, PoolsKeptAcrossAReplacementKeepTheirVoices) {
    auto a = Pool("A", 5, {Simple("hit", "sfx_hit_piece_1")});
    auto b = Pool("B", 5, {Simple("gold", "sfx_gold")});
    sfx->SetAudioPools({a, b});
    ASSERT_EQ(sfx->VoiceCount(), 10u);

    // Pool A is the same object as before and keeps its 5 voices, B's 5 go and C brings 3: 5 + 3 =
    // 8.
    sfx->SetAudioPools({a, Pool("C", 3, {Simple("move", "sfx_move")})});
    EXPECT_EQ(sfx->VoiceCount(), 8u);
    EXPECT_NE(sfx->Play("hit"), nullptr);
    EXPECT_NE(sfx->Play("move"), nullptr);

    // Capture starts after the successful plays, so the message can only come from the lookup of
    // the event that left with pool B.
    engine::LogCapture log;
    EXPECT_EQ(sfx->Play("gold"), nullptr);  // its pool went
    EXPECT_TRUE(log.Has("SfxManager: Could not find category gold"));
}

// The data that owns a pool may swap its events (a reload); the manager still plays the
// events it was given until it is handed the pools again.
TEST_F(SfxManagerTest, AnEventSwappedOutOfItsPoolStillPlaysUntilThePoolsAreSetAgain) {
    auto pool = std::make_shared<AudioEventPool>();
    pool->name = "A";
    pool->audioEvents = {Simple("hit", "sfx_hit_piece_1")};
    sfx->SetAudioPools({pool});
    // This replaces the list inside the pool the manager was given. For the next Play to work, the
    // manager must have taken its own hold on the events when the pools were set.
    pool->audioEvents = {Simple("gold", "sfx_gold")};
    EXPECT_EQ(ClipOf(sfx->Play("hit")), "sfx_hit_piece_1");
    // The same pool object is handed over again and must be read afresh, not skipped as already
    // known: "gold" now resolves and "hit" no longer does.
    sfx->SetAudioPools({pool});
    EXPECT_EQ(ClipOf(sfx->Play("gold")), "sfx_gold");
    EXPECT_EQ(sfx->Play("hit"), nullptr);
}

TEST_F(SfxManagerTest, TheSixthSoundOnFiveVoicesTakesTheFirstAgain) {
    auto hit = Simple("hit", "sfx_hit_piece_1");
    sfx->SetAudioPools({Pool("A", 5, {hit})});
    std::vector<engine::AudioSource*> used;
    // No frame passes between the plays, so no voice is freed by its clip ending. Plays 0 to 4
    // take the five voices and play 5 has to wrap round to the voice of play 0.
    for (int i = 0; i < 6; ++i)
        used.push_back(sfx->Play(hit.get()));
    EXPECT_EQ(used[5], used[0]);
    for (int i = 1; i < 5; ++i)
        EXPECT_NE(used[i], used[0]);
    EXPECT_TRUE(used[5]->IsPlaying());
    // The cast selects the overload that takes an event, not the one that takes a name; a null
    // event must give a null voice.
    EXPECT_EQ(sfx->Play(static_cast<const AudioEvent*>(nullptr)), nullptr);
}

TEST_F(SfxManagerTest, SimpleEventDrawsVolumeAndPitchInItsRanges) {
    auto e = Simple("shoot", "sfx_shoot");
    e->volume = {0.5f, 0.6f};
    e->pitch = {1.1f, 1.2f};
    sfx->SetAudioPools({Pool("A", 2, {e})});
    // Fifty plays share two voices, so each voice is reused many times and every play must set a
    // volume and pitch within the ranges, ends included.
    for (int i = 0; i < 50; ++i) {
        engine::AudioSource* v = sfx->Play("shoot");
        ASSERT_NE(v, nullptr);
        EXPECT_GE(v->Volume(), 0.5f);
        EXPECT_LE(v->Volume(), 0.6f);
        EXPECT_GE(v->Pitch(), 1.1f);
        EXPECT_LE(v->Pitch(), 1.2f);
        EXPECT_EQ(ClipOf(v).find("sfx_shoot") != std::string::npos, true) << ClipOf(v);
    }
}

TEST_F(SfxManagerTest, CompositeChoosesByWeight) {
    // A fixed seed makes the draws repeatable, so the measured share does not vary from run to
    // run.
    engine::Random::InitState(7);
    auto composite = std::make_shared<CompositeAudioEvent>();
    composite->name = "either";
    // With weights 1 and 3 the heavy entry should win 3 / (1 + 3) = 0.75 of the plays. Over 4000
    // plays the standard deviation is about 0.007, so the tolerance of 0.03 is roughly four times
    // that.
    composite->Entries = {{Simple("light", "sfx_aim"), 1.0f}, {Simple("heavy", "sfx_gold"), 3.0f}};
    sfx->SetAudioPools({Pool("A", 1, {composite})});
    int heavy = 0;
    constexpr int kPlays = 4000;
    // The pool has a single voice that the next play takes over, so the clip is read straight
    // after each play.
    for (int i = 0; i < kPlays; ++i)
        heavy += ClipOf(sfx->Play("either")).find("sfx_gold") != std::string::npos ? 1 : 0;
    EXPECT_NEAR(static_cast<double>(heavy) / kPlays, 0.75, 0.03);
}

TEST_F(SfxManagerTest, VolumesSetTheMixerLevelsInDecibels) {
    struct Case {
        float volume;
        float db;
    };
    // The level is linear in the volume, -80 + 80 * volume, so 0.5 gives -40. A volume of 2 is
    // held at 0 dB, and NaN counts as silence instead of reaching the mixer.
    for (Case c : {Case{1.0f, 0.0f}, Case{0.0f, -80.0f}, Case{0.5f, -40.0f},
                   Case{std::numeric_limits<float>::quiet_NaN(), -80.0f}, Case{2.0f, 0.0f}}) {
        sfx->SetSfxVolume(c.volume);
        sfx->SetMusicVolume(c.volume);
        // Both start at 1, a level no case expects, so a value left unwritten cannot pass by
        // chance.
        float sfxDb = 1, musicDb = 1;
        ASSERT_TRUE(audio.GetMixer().GetFloat("SfxVolume", sfxDb));
        ASSERT_TRUE(audio.GetMixer().GetFloat("MusicVolume", musicDb));
        EXPECT_FLOAT_EQ(sfxDb, c.db) << c.volume;
        EXPECT_FLOAT_EQ(musicDb, c.db) << c.volume;
    }
}

TEST_F(SfxManagerTest, MusicSwitchesButNeverRestartsItsOwnClip) {
    auto match = sfx->Clip("music_match");
    auto boss = sfx->Clip("music_boss");
    ASSERT_TRUE(match && boss);
    sfx->PlayMusic(match);
    engine::AudioSource* music = sfx->MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());

    // Stopping the source by hand separates "same clip" from "already playing": the manager must
    // compare clips, not the playing state.
    music->Stop();
    sfx->PlayMusic(match);  // same clip: left as it is, even stopped
    EXPECT_FALSE(music->IsPlaying());

    // A different clip starts even though the source was stopped, and it plays on the same source
    // the test already holds.
    sfx->PlayMusic(boss);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), boss);
}

TEST_F(SfxManagerTest, KillOnFinishRemovesItsObjectWhenTheVoiceEnds) {
    engine::SceneObject& shot = scene.CreateObject("OneShot");
    auto& voice = shot.AddComponent<engine::AudioSource>();
    voice.SetClip(sfx->Clip("sfx_button_click"));
    ASSERT_TRUE(voice.Clip());
    voice.Play();
    shot.AddComponent<KillOnFinish>().Source = voice;
    // A handle can still be asked whether its object lives after the object is destroyed; the
    // reference shot cannot be used by then.
    const engine::Handle<engine::SceneObject> handle = shot;
    // The division is cut to whole frames, so one extra frame covers the lost fraction and one is
    // spare. A clip of 0.11 s is 6.6 frames, cut to 6, and gives 8.
    const int clipFrames = static_cast<int>(voice.Clip()->Length() / kFrame) + 2;
    Frames(1);
    EXPECT_TRUE(handle.IsAlive());
    Frames(clipFrames);
    EXPECT_FALSE(handle.IsAlive());
}

TEST_F(SfxManagerTest, ButtonSfxPlaysOnClickUntilRemoved) {
    auto click = Simple("click", "sfx_button_click");
    // With one voice in the only pool, any click has to sound on voice 0, which is the one watched
    // below.
    sfx->SetAudioPools({Pool("UI", 1, {click})});
    engine::SceneObject& b = scene.CreateObject("Button");
    auto& button = b.AddComponent<engine::ui::Button>();
    auto& sound = b.AddComponent<ButtonSFX>();
    sound.ClickSFX = click;
    Frames(1);
    engine::AudioSource* voice = sfx->Voice(0);
    EXPECT_FALSE(voice->IsPlaying());
    button.Press();
    EXPECT_TRUE(voice->IsPlaying());

    // Silenced by hand, so that a playing voice after the next press could only come from that
    // press.
    voice->Stop();
    // Only the sound component goes; the button stays and is pressed again, so the component must
    // take its click listener with it.
    engine::DestroyImmediate(&sound);
    button.Press();
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(SfxManagerTest, ACloneOfAButtonClicksOnItsOwn) {
    auto click = Simple("click", "sfx_button_click");
    sfx->SetAudioPools({Pool("UI", 1, {click})});
    engine::SceneObject& original = scene.CreateObject("Button");
    original.AddComponent<engine::ui::Button>();
    original.AddComponent<ButtonSFX>().ClickSFX = click;
    engine::SceneObject& copy = engine::Templates::Clone(original);
    auto* copied = copy.GetComponent<ButtonSFX>();
    ASSERT_NE(copied, nullptr);
    // The copy points at the same event object as the original, not at a duplicate of it.
    EXPECT_EQ(copied->ClickSFX, click);
    Frames(1);
    // Only the copy is pressed, so the sound proves that the clone listens to its own button.
    copy.GetComponent<engine::ui::Button>()->Press();
    EXPECT_TRUE(sfx->Voice(0)->IsPlaying());
}

}  // namespace
}  // namespace Ombrel::Util
