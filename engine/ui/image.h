// image.h -- a UI sprite (or a plain colour block without one), drawn simple or
// filled: horizontally, vertically or radially by a fill amount (wheel wedges,
// booster rings, progress bars).
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts. Horizontal: Left / Right; vertical: Bottom / Top; radial: the
// side the sweep starts from.
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image final : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    float fillAmount = 1.0f;  // 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;

    void DrawGraphic(const UiDrawContext& context) override;
};

}  // namespace engine::ui
