// wav_writer.cpp -- RIFF/WAVE writer (little-endian PCM).
#include "tools/sfx-synth/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace sfx {
namespace {

// Builds the complete WAV image in memory, then writes it to disk in one call. Put emits integers
// low byte first whatever the host's byte order, and PutTag adds the four-character chunk names.
// WriteWav has to call them in the header's fixed order, because readers locate the fields by
// position.
void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
    }
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& buffer, std::string& error) {
    const std::vector<float>& s = buffer.Samples();
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    const uint32_t rate = static_cast<uint32_t>(buffer.SampleRate());
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts the bytes after this field: 1000 samples give 2000 data bytes, 2036 here and a
    // 2044-byte file.
    Put(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, rate, 4);
    // Bytes per second, at two bytes per mono sample.
    Put(out, rate * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    PutTag(out, "data");
    Put(out, dataBytes, 4);
    for (float v : s) {
        const float c = std::clamp(v, -1.0f, 1.0f);
        // Scaling by 32767 keeps +1.0 within int16_t; -1.0 becomes -32767.
        const auto q = static_cast<int16_t>(std::lround(c * 32767.0f));
        Put(out, static_cast<uint16_t>(q), 2);
    }
    // Write beside the target and rename, so an interrupted run never leaves half a file.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse while
        // the file is open.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot open " + tmp.string();
            return false;
        }
        f.write(reinterpret_cast<const char*>(out.data()),
                static_cast<std::streamsize>(out.size()));
        if (!f) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace sfx
