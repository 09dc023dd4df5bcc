// gallery_sample.h -- "gallery": sprites, lines, radial fills, masked scrolling
// content, buttons and texts on one screen.
#pragma once

#include <memory>

#include "engine/samples/sample.h"

namespace engine {

std::unique_ptr<Sample> CreateGallerySample(SampleContext& context);

}  // namespace engine
