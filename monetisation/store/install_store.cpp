// install_store.cpp -- the sheet drawn in the services root's scene.
#include "monetisation/store/install_store.h"

#include "monetisation/store/confirmation_sheet.h"
#include "services/core/cv_main.h"

namespace Ombrel::Controllers::Store {

void InstallStore(Corvane::Runtime::CvMain& root) {
    if (auto* embedded = root.EmbeddedPurchases())
        embedded->SetPaymentSheet(std::make_shared<UI::SceneConfirmationSheet>(root.GetScene()));
}

}  // namespace Ombrel::Controllers::Store
