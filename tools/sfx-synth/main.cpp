// main.cpp -- sfx-synth: renders the game's sounds and music loops into WAV files and writes
// the audio README. Output is deterministic: rerunning without changes leaves git clean.
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>

#include "engine/cli/command_line.h"
#include "tools/sfx-synth/recipes.h"
#include "tools/sfx-synth/wav_writer.h"

namespace fs = std::filesystem;

namespace {

// Builds the catalogue from the recipes' own name, use and seconds; rate and totalBytes describe
// the files main has just written, and an existing README.md is replaced.
void WriteReadme(const fs::path& dir, const std::vector<sfx::Recipe>& sounds,
                 const std::vector<sfx::Recipe>& music, int rate, uintmax_t totalBytes) {
    std::ofstream out(dir / "README.md");
    out << "# Audio catalogue\n\n"
        << "Every WAV here is synthesised by `tools/sfx-synth` (our own tool; nothing is "
           "sampled or downloaded):\n\n"
        << "    cmake --build --preset release --target sfx-synth\n"
        << "    ./build/release/tools/sfx-synth/sfx-synth --out assets/audio\n\n"
        << "Mono, 16-bit PCM, " << rate << " Hz; " << (totalBytes / 1024)
        << " KiB in all. Effects are normalised to one loudness (RMS of the sounding part, "
           "peaks at most -1 dBFS); music loops sit a little lower and loop seamlessly. Files "
           "with a numbered suffix are variations meant for one sound event with several clips.\n\n"
        << "## Sound effects and jingles\n\n| asset | use | seconds |\n|---|---|---|\n";
    // The length is a parameter because the two tables derive it differently; with two fixed
    // decimals, a 0.14f effect prints as 0.14.
    auto row = [&](const sfx::Recipe& r, float seconds) {
        out << "| `" << r.name << "` | " << r.use << " | " << std::fixed << std::setprecision(2)
            << seconds << " |\n";
    };
    for (const sfx::Recipe& r : sounds) {
        row(r, r.seconds);
    }
    out << "\n## Music\n\n| asset | use | seconds |\n|---|---|---|\n";
    for (const sfx::Recipe& r : music) {
        // A music recipe's seconds include the tail that is folded away, so it is taken off here:
        // the menu loop has 22 and is listed as 20.00.
        row(r, r.seconds - sfx::kLoopTail);
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::cli::CommandLine app{
        "Synthesises the game's sound effects and music loops into WAV files."};
    fs::path outDir = "assets/audio";
    int rate = 22050;
    std::vector<std::string> only;
    bool list = false;
    app.AddOption("-o,--out", outDir, "folder for the WAV files");
    app.AddOption("--rate", rate, "sample rate").OneOf({22050, 44100});
    app.AddOption("--only", only, "render only these asset names");
    app.AddFlag("--list", list, "print the asset names and uses, render nothing");
    if (auto exit = app.Parse(argc, argv))
        return *exit;

    const std::vector<sfx::Recipe> sounds = sfx::SoundRecipes();
    const std::vector<sfx::Recipe> music = sfx::MusicRecipes();
    if (list) {
        for (const auto* set : {&sounds, &music}) {
            for (const sfx::Recipe& r : *set) {
                std::cout << r.name << "\t" << r.use << "\n";
            }
        }
        return 0;
    }
    std::error_code ec;
    // With an error_code, a folder that already exists is no error, and a real failure becomes a
    // message and exit code 1 instead of an exception.
    fs::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "sfx-synth: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    uintmax_t total = 0;
    int written = 0;
    for (const auto* set : {&sounds, &music}) {
        for (const sfx::Recipe& r : *set) {
            // No --only names means no filter; otherwise the match is on the exact asset name,
            // without .wav.
            if (!only.empty() && std::find(only.begin(), only.end(), r.name) == only.end()) {
                continue;
            }
            sfx::Buffer buffer(rate, r.seconds);
            r.build(buffer);
            // Runs after build, so loudness is set on the finished sound; for music that is after
            // the loop's tail has been folded onto its start.
            buffer.Normalise(r.targetRms, r.peak);
            // A fade on a loop would leave a dip where its end meets its start, so only one-shots
            // get it.
            if (!r.loop) {
                buffer.FadeOut(0.004f);  // no click at the end of a one-shot
            }
            const fs::path file = outDir / (r.name + ".wav");
            std::string error;
            if (!sfx::WriteWav(file, buffer, error)) {
                std::cerr << "sfx-synth: " << error << "\n";
                return 1;
            }
            total += fs::file_size(file);
            ++written;
        }
    }
    // After an --only run the total covers just the chosen files, so the README, which states the
    // size of the whole catalogue, is left alone.
    if (only.empty()) {
        WriteReadme(outDir, sounds, music, rate, total);
    }
    std::cout << "sfx-synth: " << written << " files, " << total / 1024 << " KiB -> "
              << outDir.string() << "\n";
    return 0;
}
