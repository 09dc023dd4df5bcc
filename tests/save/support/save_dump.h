// save_dump.h -- prints a save graph field by field in the same text form as our C# peer, so
// that two graphs compare line by line (floats as bits, strings as UTF-8 hex, times raw).
#pragma once

#include <string>

#include "model/progress/persistent_data.h"

namespace SaveTest {

std::string Dump(const Ombrel::Model::SaveFile::PersistentData& save);

}  // namespace SaveTest
