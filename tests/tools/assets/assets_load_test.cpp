// assets_load_test.cpp -- every committed sprite and sound loads the way the game loads it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Loads each SVG in the art folder and each WAV in the audio folder through SDL_image and SDL, so
// that an asset the libraries reject fails here by name. Further checks cover what loading alone
// lets through: SVG features that draw wrongly, the sample format and the total size of the audio.
const fs::path kAssets = BB_ASSETS_DIR;
// 8 MiB, compared with the sizes of the files on disk and not with the decoded samples.
constexpr uintmax_t kAudioBudgetBytes = 8u * 1024u * 1024u;

// Looks at the folder itself, not its subfolders, and matches the extension exactly, including
// case. A folder that does not exist gives an empty list. Sorting is needed for a stable order,
// since directory_iterator promises none.
std::vector<fs::path> FilesWithExtension(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (fs::is_directory(dir)) {
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            if (e.is_regular_file() && e.path().extension() == ext) {
                out.push_back(e.path());
            }
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Assets, EverySvgRasterisesAtItsReferenceSize) {
    const std::vector<fs::path> svgs = FilesWithExtension(kAssets / "art", ".svg");
    // Without this, an empty folder would skip the loop and pass.
    ASSERT_FALSE(svgs.empty()) << "no SVG found under " << (kAssets / "art");
    for (const fs::path& p : svgs) {
        SCOPED_TRACE(p.filename().string());
        SDL_Surface* s = IMG_Load(p.c_str());
        // Must stop the test, because the next lines dereference s.
        ASSERT_NE(s, nullptr) << IMG_GetError();
        EXPECT_GT(s->w, 0);
        EXPECT_GT(s->h, 0);
        SDL_FreeSurface(s);
    }
}

// The renderer draws no <text>, and plain-fraction gradient coordinates come out wrong; both
// would pass the load check above and still look broken in the game.
TEST(Assets, SvgsAvoidWhatTheRendererDrawsWrong) {
    for (const fs::path& p : FilesWithExtension(kAssets / "art", ".svg")) {
        SCOPED_TRACE(p.filename().string());
        const std::string text = ReadText(p);
        EXPECT_EQ(text.find("<text"), std::string::npos) << "text is drawn by the engine";
        size_t at = 0;
        // Matches the end of both linearGradient and radialGradient when id is the first
        // attribute.
        while ((at = text.find("Gradient id=", at)) != std::string::npos) {
            const size_t end = text.find('>', at);
            const std::string head = text.substr(at, end - at);
            EXPECT_NE(head.find("userSpaceOnUse"), std::string::npos) << head;
            // Continuing from the closing bracket moves past this match, so the loop ends; with no
            // bracket left, at becomes npos and the next find fails.
            at = end;
        }
    }
}

TEST(Assets, EveryWavLoadsAsMono16BitPcm) {
    const std::vector<fs::path> wavs = FilesWithExtension(kAssets / "audio", ".wav");
    ASSERT_FALSE(wavs.empty()) << "no WAV found under " << (kAssets / "audio");
    uintmax_t total = 0;
    for (const fs::path& p : wavs) {
        SCOPED_TRACE(p.filename().string());
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        ASSERT_NE(SDL_LoadWAV(p.c_str(), &spec, &buffer, &length), nullptr) << SDL_GetError();
        // Signed 16-bit samples, little-endian.
        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        EXPECT_EQ(spec.channels, 1);
        EXPECT_TRUE(spec.freq == 22050 || spec.freq == 44100) << spec.freq;
        EXPECT_GT(length, 0u);
        // SDL allocated the buffer in SDL_LoadWAV, so it has to be released through SDL.
        SDL_FreeWAV(buffer);
        total += fs::file_size(p);
    }
    EXPECT_LE(total, kAudioBudgetBytes);
}

}  // namespace
