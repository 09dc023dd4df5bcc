// image.cpp -- simple and filled UI images.
#include "engine/ui/image.h"

namespace engine::ui {

namespace {

// The sprite's region as texture coordinates (top-left origin).
engine::Rect UvRect(const Sprite& sprite) {
    engine::Rect r = sprite.PixelRegion();
    float w = static_cast<float>(sprite.image->Width());
    float h = static_cast<float>(sprite.image->Height());
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

// Angles run clockwise from the top, a quarter turn per side.
float RadialOriginDegrees(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Top:
            return 0.0f;
        case FillOrigin::Right:
            return 90.0f;
        case FillOrigin::Bottom:
            return 180.0f;
        case FillOrigin::Left:
            return 270.0f;
    }
    return 0.0f;
}

}  // namespace

void Image::DrawGraphic(const UiDrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.0f)
        return;
    RectTransform& rt = Rect();
    engine::Rect local = rt.LocalRect();
    if (preserveAspect && sprite) {
        Vector2 s = sprite->PixelRegion().Size();
        if (s.x > 0 && s.y > 0) {
            // The smaller ratio makes the sprite fit on both axes. A 200 x 100 sprite in a 100 x
            // 100 rect gets k = min(0.5, 1) = 0.5 and is drawn 100 x 50, centred. Only the drawn
            // area changes, not the RectTransform.
            float k = std::min(local.width / s.x, local.height / s.y);
            Vector2 center = local.Center();
            local = {center.x - s.x * k * 0.5f, center.y - s.y * k * 0.5f, s.x * k, s.y * k};
        }
    }
    Affine2D m = rt.LocalToScreen();

    if (type == ImageType::Simple && sprite) {
        Vector2 scale = m.Scale();
        SpriteDraw draw;
        draw.sprite = sprite.get();
        // Position is the rect's centre, matching the 0.5 pivot set below, so the sprite turns
        // about its middle wherever the RectTransform's own pivot lies.
        draw.position = ctx.ToPixels(m.Apply(local.Center()));
        draw.size = {local.width * scale.x, local.height * scale.y};
        draw.rotation = m.RotationDegrees();
        draw.tint = c;
        draw.pivot = {0.5f, 0.5f};
        ctx.renderer.DrawSprite(draw);
        return;
    }

    // Filled images and plain blocks go through geometry, built in a y-down copy of
    // the local rect so the shape helpers' screen conventions hold.
    engine::Rect down{local.x, -local.YMax(), local.width, local.height};
    engine::Rect uv = sprite ? UvRect(*sprite) : engine::Rect{0, 0, 1, 1};
    Mesh mesh;
    float amount = mathf::Clamp01(fillAmount);
    // Simple images with a sprite have already returned, so this branch draws the plain colour
    // block.
    if (type == ImageType::Simple) {
        geometry::AppendQuad(mesh, down, uv, c);
    } else if (fillMethod == FillMethod::Radial360) {
        geometry::AppendRadialFill(mesh, down, uv, amount, RadialOriginDegrees(fillOrigin),
                                   fillClockwise, c);
    } else if (fillMethod == FillMethod::Horizontal) {
        // The texture region is cut by the same fraction as the rect, so the picture is uncovered,
        // not squeezed. With a 200 wide rect, amount 0.25 and a Right origin, the quad is the last
        // 50 units and its texture starts at 75% of the region. Any origin other than Right fills
        // from the left.
        bool fromRight = fillOrigin == FillOrigin::Right;
        float w = down.width * amount;
        engine::Rect part{fromRight ? down.XMax() - w : down.x, down.y, w, down.height};
        engine::Rect partUv{fromRight ? uv.XMax() - uv.width * amount : uv.x, uv.y,
                            uv.width * amount, uv.height};
        if (amount > 0.0f)
            geometry::AppendQuad(mesh, part, partUv, c);
    } else {
        // In the y-down copy, down.y is the top edge and YMax() the bottom one. Any origin other
        // than Top fills upwards from the bottom.
        bool fromTop = fillOrigin == FillOrigin::Top;
        float h = down.height * amount;
        engine::Rect part{down.x, fromTop ? down.y : down.YMax() - h, down.width, h};
        engine::Rect partUv{uv.x, fromTop ? uv.y : uv.YMax() - uv.height * amount, uv.width,
                            uv.height * amount};
        if (amount > 0.0f)
            geometry::AppendQuad(mesh, part, partUv, c);
    }
    // Negating y undoes the y-down copy, because LocalToScreen() expects y up; ToPixels then flips
    // the screen point for the renderer. The transform has to be applied between the two flips.
    for (Vertex& v : mesh.vertices) {
        v.position = ctx.ToPixels(m.Apply({v.position.x, -v.position.y}));
    }
    ctx.renderer.DrawMesh(mesh, sprite ? sprite->image.get() : nullptr);
}

}  // namespace engine::ui
