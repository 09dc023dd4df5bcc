// save_problem.h -- why the local copy could not be written, as the player is told it.
#pragma once

#include <string>

namespace Ombrel::Model::SaveFile {

enum class SaveProblem {
    None,      // written
    DiskFull,  // no space (or quota) left on the data folder's disk
    ReadOnly,  // the data folder cannot be written to
    Other,
};

// From the system's error number of the failed write.
SaveProblem SaveProblemOf(int errorNumber);

// What a failed write did, for whoever shows it.
struct LocalSaveOutcome {
    SaveProblem problem = SaveProblem::None;
    std::string error;  // the system's words; empty when written
};

}  // namespace Ombrel::Model::SaveFile
