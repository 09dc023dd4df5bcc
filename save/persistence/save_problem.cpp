// save_problem.cpp -- error numbers to what the player is told.
#include "save/persistence/save_problem.h"

#include <cerrno>

namespace Ombrel::Model::SaveFile {

SaveProblem SaveProblemOf(int errorNumber) {
    switch (errorNumber) {
        case 0:
            return SaveProblem::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveProblem::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveProblem::ReadOnly;
        default:
            return SaveProblem::Other;
    }
}

}  // namespace Ombrel::Model::SaveFile
