// wav_writer.h -- writes a buffer as a mono 16-bit PCM WAV file.
#pragma once

#include <filesystem>
#include <string>

#include "tools/sfx-synth/synth.h"

namespace sfx {

// Returns false (with the reason in `error`) when the file cannot be written. Samples outside
// [-1, 1] are clamped.
bool WriteWav(const std::filesystem::path& file, const Buffer& buffer, std::string& error);

}  // namespace sfx
