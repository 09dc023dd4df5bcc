// install_store.h -- gives the embedded purchase service the game's payment sheet.
#pragma once

namespace Corvane::Runtime {
class CvMain;
}

namespace Ombrel::Controllers::Store {

// Nothing to do for a platform store, which draws its own.
void InstallStore(Corvane::Runtime::CvMain& root);

}  // namespace Ombrel::Controllers::Store
