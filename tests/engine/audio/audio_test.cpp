// audio_test.cpp -- mixer levels, the dummy-driver fallback, voices and pitch.
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstring>

#include "engine/core/log.h"
#include "tests/engine/audio/test_wav.h"

namespace engine {
namespace {

// Checks the mixer's gain arithmetic by itself, then opens audio systems, mostly on the silent
// driver, to play and resample clips. Sounds are built in memory by MakeWav, decoded by
// AudioClip::FromMemory against an open AudioSystem, and given to a Voice with SetClip before
// Play. Each test declares its AudioSystem ahead of the clips and voices, so it is destroyed after
// them. LogCapture stands in where a refusal or fallback has to be reported.
TEST(Mixer, DecibelsMapToGain) {
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10^(dB/20): -20 dB gives 10^-1 = 0.1 and -40 dB gives 10^-2 = 0.01.
    for (Case c : {Case{0, 1}, Case{-80, 0}, Case{-120, 0}, Case{-6.0206f, 0.5f}, Case{-20, 0.1f},
                   Case{-40, 0.01f}}) {
        EXPECT_NEAR(Mixer::DbToGain(c.db), c.gain, 1e-4) << c.db;
    }
    // The logarithm of 0 is minus infinity, so zero gain has to map to the finite floor
    // kSilenceDb.
    EXPECT_FLOAT_EQ(Mixer::GainToDb(0), kSilenceDb);
    EXPECT_NEAR(Mixer::GainToDb(0.5f), -6.0206f, 1e-3);
}

TEST(Mixer, ExposedParametersSetTheirGroupAndParentsMultiply) {
    Mixer mixer;
    MixerGroup& sfx = mixer.AddGroup("Sfx");
    MixerGroup& ui = mixer.AddGroup("Ui", &sfx);
    mixer.ExposeParameter("SfxVolume", sfx);
    EXPECT_TRUE(mixer.SetFloat("SfxVolume", -20));
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("SfxVolume", db));
    EXPECT_FLOAT_EQ(db, -20);
    mixer.SetVolumeDb(mixer.Master(), -20);
    // Gains multiply from the root down: Master 0.1 times Sfx 0.1 times Ui 1 is 0.01.
    EXPECT_NEAR(ui.EffectiveGain(), 0.01f, 1e-5);
    EXPECT_EQ(&mixer.AddGroup("Sfx"), &sfx);  // same name, same group
    EXPECT_EQ(ui.GetMixer(), &mixer);
    LogCapture log;
    EXPECT_FALSE(mixer.SetFloat("Nope", 0));
    EXPECT_TRUE(log.HasPart("Nope"));
    mixer.SetFloat("SfxVolume", -500);  // clamped to silence
    EXPECT_TRUE(mixer.GetFloat("SfxVolume", db));
    EXPECT_FLOAT_EQ(db, kSilenceDb);
}

TEST(AudioSystem, FallsBackToTheDummyDriverWithoutADevice) {
    LogCapture log;
    AudioConfig config;
    config.driver = "bb-no-such-device";
    AudioSystem audio(config);
    EXPECT_TRUE(audio.IsOpen());
    EXPECT_EQ(audio.DriverName(), "dummy");
    EXPECT_TRUE(log.HasPart("dummy driver"));
    float db = 1;
    // Nothing here exposed these names, so the system sets up both volume parameters itself, even
    // after a fallback.
    EXPECT_TRUE(audio.GetMixer().GetFloat("SfxVolume", db));
    EXPECT_TRUE(audio.GetMixer().GetFloat("MusicVolume", db));
}

TEST(AudioSystem, VoicesPlayStopAndLoop) {
    AudioSystem audio(Dummy());
    auto wav = MakeWav(22050);  // one second
    auto clip = AudioClip::FromMemory(audio, wav.data(), wav.size(), "tone");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 1.0f, 0.01f);
    Voice voice(audio);
    EXPECT_FALSE(voice.IsPlaying());
    voice.SetClip(clip);
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    Voice& music = audio.Music();
    // The music voice comes already looping and routed to the music group; a caller only supplies
    // the clip.
    EXPECT_TRUE(music.Loop());
    EXPECT_EQ(music.Output(), &audio.MusicGroup());
    music.SetClip(clip);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
}

TEST(AudioSystem, ManyVoicesGetTheirOwnChannels) {
    AudioSystem audio(Dummy());
    auto wav = MakeWav(22050 * 10);  // long enough that a loaded machine cannot end it
    auto clip = AudioClip::FromMemory(audio, wav.data(), wav.size(), "tone");
    std::vector<std::unique_ptr<Voice>> voices;
    // SDL_mixer opens with 8 channels, so 40 voices sounding together need more to be allocated.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(std::make_unique<Voice>(audio));
        voices.back()->SetClip(clip);
        voices.back()->Play();
    }
    for (auto& v : voices)
        EXPECT_TRUE(v->IsPlaying());
    voices[0]->Play();  // replaying cuts and restarts only that voice
    EXPECT_TRUE(voices[1]->IsPlaying());
}

TEST(AudioClip, PitchResamplesTheClip) {
    AudioSystem audio(Dummy());
    auto wav = MakeWav(22050 * 10);  // long enough that a loaded machine cannot end it
    auto clip = AudioClip::FromMemory(audio, wav.data(), wav.size(), "tone");
    Mix_Chunk* normal = clip->ChunkFor(1.0f);
    Mix_Chunk* high = clip->ChunkFor(2.0f);
    Mix_Chunk* low = clip->ChunkFor(0.5f);
    ASSERT_TRUE(normal && high && low);
    EXPECT_EQ(clip->ChunkFor(2.0f), high);  // cached
    // alen counts bytes. Double pitch runs through the source twice as fast and needs half of
    // them, half pitch needs twice as many; the 8 bytes of slack absorb rounding to whole samples.
    EXPECT_NEAR(static_cast<double>(high->alen), normal->alen / 2.0, 8);
    EXPECT_NEAR(static_cast<double>(low->alen), normal->alen * 2.0, 8);
    Voice voice(audio);
    voice.SetClip(clip);
    voice.SetPitch(1.5f);
    voice.Play();
    EXPECT_TRUE(voice.IsPlaying());
}

// Clips too short to interpolate between two samples still play at any pitch.
TEST(AudioClip, EmptyAndOneSampleClipsPlayAtAnyPitch) {
    AudioSystem audio(Dummy());
    for (int frames : {0, 1}) {
        auto wav = MakeWav(frames);
        auto clip = AudioClip::FromMemory(audio, wav.data(), wav.size(), "short");
        ASSERT_NE(clip, nullptr) << frames;
        // The length at normal pitch decides what to expect: an empty clip stays empty at each
        // pitch, while a single sample must not round away, even at 4.0 where a quarter of a
        // sample would be left.
        const Uint32 length = clip->ChunkFor(1.0f)->alen;
        for (float pitch : {0.1f, 0.5f, 1.7f, 4.0f}) {
            Mix_Chunk* chunk = clip->ChunkFor(pitch);
            ASSERT_NE(chunk, nullptr) << frames << " at " << pitch;
            if (length == 0)
                EXPECT_EQ(chunk->alen, 0u) << "at " << pitch;
            else
                EXPECT_GT(chunk->alen, 0u) << frames << " at " << pitch;
        }
        Voice voice(audio);
        voice.SetClip(clip);
        voice.SetPitch(2.0f);
        // Only the return of this call is tested, since so short a sound may end before anyone
        // could ask IsPlaying.
        voice.Play();
    }
}

TEST(AudioClip, BadDataIsRefused) {
    AudioSystem audio(Dummy());
    LogCapture log;
    const char junk[] = "not a sound";
    EXPECT_EQ(AudioClip::FromMemory(audio, junk, sizeof junk, "junk"), nullptr);
    EXPECT_EQ(AudioClip::Load(audio, "/no/such/file.ogg"), nullptr);
    // One error for each refusal: the undecodable bytes and the file that does not exist.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine
