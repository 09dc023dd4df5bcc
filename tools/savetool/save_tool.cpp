// save_tool.cpp -- see save_tool.h.
#include "save_tool.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "save/cloud/cloud_json.h"
#include "save/nrbf/save_codec.h"
#include "engine/core/atomic_file.h"

namespace SaveTool {

namespace {

using namespace Ombrel::Model::SaveFile;

// Refuses anything larger than a save or a cloud document could be, before reading it.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // A directory, a missing path and a failed lookup all give false here; the error_code overload
    // keeps the lookup from throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    const std::size_t limit = std::max(kMaxSaveBytes, kMaxSaveJsonBytes);
    // ec is tested first because file_size returns a meaningless huge value when it fails; an
    // oversize file is refused with its byte count before any buffer is filled.
    if (ec || size > limit) {
        error = file.string() + ": " +
                (ec ? ec.message() : std::to_string(size) + " bytes, larger than any save");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open has failbit set without eofbit and lands here; an empty file
    // does not, and comes back as an empty string.
    if (!in && !in.eof()) {
        error = file.string() + ": cannot read";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

DumpResult Dump(const std::filesystem::path& file) {
    DumpResult result;
    std::optional<std::string> bytes = ReadSmallFile(file, result.error);
    if (!bytes)
        return result;
    // A save file opens with the binary header record (type 0); JSON never does.
    if (!bytes->empty() && (*bytes)[0] == '\0') {
        // An empty file has no first byte to test, so it goes to the JSON reader below.
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
        DecodedSave decoded = DecodeSave(std::span(data, bytes->size()));
        if (!decoded.data) {
            result.error = file.string() + ": not a readable save file: " + decoded.error;
            return result;
        }
        result.json = ToSaveJson(*decoded.data, JsonForm::Support);
        return result;
    }
    JsonReadResult read = FromSaveJson(*bytes, JsonForm::Support);
    // The reader can report no error and still hold no data, for a JSON null; that case has no
    // error text, so the message supplies its own.
    if (!read.error.empty() || !read.data) {
        result.error = file.string() + ": neither a save file nor a save document: " +
                       (read.error.empty() ? "the document is null" : read.error);
        return result;
    }
    // Printed afresh from the parsed data rather than echoed, so both kinds of input leave through
    // the same writer.
    result.json = ToSaveJson(*read.data, JsonForm::Support);
    return result;
}

std::optional<std::string> Write(const std::filesystem::path& json,
                                 const std::filesystem::path& out) {
    std::string error;
    std::optional<std::string> text = ReadSmallFile(json, error);
    if (!text)
        return error;
    JsonReadResult read = FromSaveJson(*text, JsonForm::Support);
    if (!read.error.empty())
        return json.string() + ": " + read.error;
    // Both input checks come before OUT is touched, so unusable JSON leaves an existing save as it
    // was.
    if (!read.data)
        return json.string() + ": the document is null, there is nothing to write";
    std::vector<std::uint8_t> bytes = EncodeSave(*read.data);
    if (auto failed = engine::WriteFileAtomically(out, bytes))
        return out.string() + ": " + *failed;
    return std::nullopt;
}

}  // namespace SaveTool
