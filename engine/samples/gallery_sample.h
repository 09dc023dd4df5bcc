// gallery_sample.h -- "gallery": world sprites with tints, flips and a glow material,
// lines, shapes, and a UI canvas with radial and horizontal fills, a masked scrolling
// list, buttons, toggles, a text field and texts.
#pragma once

#include "engine/samples/sample.h"

namespace engine {

void BuildGallerySample(Scene& scene, SampleContext& context);

}  // namespace engine
