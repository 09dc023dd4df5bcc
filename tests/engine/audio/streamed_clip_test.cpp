// Long sounds (the music) are streamed from their file while they play, on the one music stream.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/voice.h"
#include "tests/engine/audio/test_wav.h"

namespace engine {
namespace {

// Checks that long sounds play from their file through SDL_mixer's single music stream while short
// ones are decoded into memory. WriteWav puts a generated sound in a temporary folder named after
// the process id, so parallel runs do not collide, and returns the path for AudioClipCache or
// AudioClip::Stream to open. A voice that plays a streamed clip takes the stream from the voice
// that held it.
std::filesystem::path WriteWav(const std::string& name, int frames) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("bb-streamed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto wav = MakeWav(frames);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    return folder / name;
}

TEST(StreamedClip, TheCacheStreamsLongFilesAndDecodesShortOnes) {
    AudioSystem audio(Dummy());
    AudioClipCache cache(audio);
    // A frame is two bytes, so kStreamFromBytes / 2 frames reach the threshold; the extra 22050
    // add a second to stay clear of it.
    const int longFrames = static_cast<int>(AudioClipCache::kStreamFromBytes / 2) + 22050;
    const AudioClipPtr music = cache.Get(WriteWav("music.wav", longFrames));
    const AudioClipPtr shot = cache.Get(WriteWav("shot.wav", 2205));
    ASSERT_TRUE(music && shot);
    EXPECT_TRUE(music->IsStreamed());
    EXPECT_EQ(music->ChunkFor(1.0f), nullptr);  // nothing decoded ahead
    EXPECT_NEAR(music->Length(), longFrames / 22050.0f, 0.05f);
    EXPECT_FALSE(shot->IsStreamed());
    EXPECT_NE(shot->ChunkFor(1.0f), nullptr);
}

TEST(StreamedClip, OneVoiceAtATimeHoldsTheStreamAndStoppingReleasesIt) {
    AudioSystem audio(Dummy());
    const auto file = WriteWav("long.wav", 22050 * 20);
    const AudioClipPtr clip = AudioClip::Stream(audio, file);
    ASSERT_TRUE(clip && clip->IsStreamed());
    Voice first(audio, &audio.MusicGroup()), second(audio, &audio.MusicGroup());
    first.SetClip(clip);
    first.SetLoop(true);
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    second.SetClip(clip);
    second.Play();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsPlaying()) << "the stream went to the newer voice";
    first.Stop();  // not the stream's any more: leaves it playing
    EXPECT_TRUE(second.IsPlaying());
    second.Stop();
    EXPECT_FALSE(second.IsPlaying());
    // Asks SDL_mixer directly, so a stream left running without a voice would show up.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace engine
