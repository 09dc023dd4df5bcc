// make_store.h -- the loading state's store: over the services root's purchase service when
// there is one, else the offline store.
#pragma once

#include <memory>
#include <vector>

#include "model/progress/persistent_data.h"
#include "monetisation/store/i_store.h"

namespace Ombrel::Controllers::Store {

std::shared_ptr<IStore> MakeStore(std::shared_ptr<Model::SaveFile::PersistentData> data,
                                  const std::vector<std::shared_ptr<const Model::Iap>>& iaps);

}  // namespace Ombrel::Controllers::Store
