// atomic_file.h -- the save's name for the engine's atomic file replacement.
#pragma once

#include "engine/core/atomic_file.h"

namespace Ombrel::Model::SaveFile {

using engine::WriteFileAtomically;

}  // namespace Ombrel::Model::SaveFile
