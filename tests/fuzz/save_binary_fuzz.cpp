// save_binary_fuzz.cpp -- the local save file: any bytes are read or refused; what is read
// writes back to bytes that read again to the same save.
#include <span>
#include <string>
#include <vector>

#include "save/cloud/cloud_json.h"
#include "save/nrbf/save_codec.h"
#include "tests/fuzz/fuzz_input.h"

using namespace Ombrel::Model::SaveFile;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodedSave first = DecodeSave(std::span(data, size));
    if (!first.data)
        return 0;
    std::vector<std::uint8_t> bytes = EncodeSave(*first.data);
    DecodedSave second = DecodeSave(bytes);
    if (!second.data)
        fuzz::Fail("a written save does not read back: " + second.error);
    if (EncodeSave(*second.data) != bytes)
        fuzz::Fail("a save read back writes different bytes");
    if (ToSaveJson(*second.data, JsonForm::Support) != ToSaveJson(*first.data, JsonForm::Support))
        fuzz::Fail("a save read back holds different values");
    return 0;
}
