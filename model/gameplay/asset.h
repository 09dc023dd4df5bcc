// asset.h -- how designer data assets refer to each other.
//
// Assets are loaded once and never change afterwards, so they are shared read-only: a copy of
// the game configuration shares its assets with the original, and a reference from one asset to
// another stays valid for as long as either is held.
#pragma once

#include <memory>

namespace Ombrel::Model::Gameplay {

template <typename T>
using Asset = std::shared_ptr<const T>;

}  // namespace Ombrel::Model::Gameplay
