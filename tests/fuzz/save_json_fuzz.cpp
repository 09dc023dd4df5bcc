// save_json_fuzz.cpp -- the cloud copy of the save, in both its forms: any text is read or
// refused; what is read writes back to text that reads again to the same save.
#include <string>

#include "save/cloud/cloud_json.h"
#include "tests/fuzz/fuzz_input.h"

using namespace Ombrel::Model::SaveFile;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (JsonForm form : {JsonForm::Cloud, JsonForm::Support}) {
        JsonReadResult first = FromSaveJson(fuzz::Text(data, size), form);
        if (!first.data)
            continue;
        std::string text = ToSaveJson(*first.data, form);
        JsonReadResult second = FromSaveJson(text, form);
        if (!second.data)
            fuzz::Fail("a written cloud copy does not read back: " + second.error);
        if (ToSaveJson(*second.data, form) != text)
            fuzz::Fail("a cloud copy read back writes different text");
    }
    return 0;
}
