// gallery_sample.cpp -- the gallery drawn straight through the renderer.
#include "engine/samples/gallery_sample.h"

#include <cmath>

namespace engine {

namespace {

class GallerySample final : public Sample {
public:
    explicit GallerySample(SampleContext& c) {
        _background = c.images.GetSprite("engine-samples/background.png");
        _ball = c.images.GetSprite("engine-samples/ball.svg", 96, 96);
        _piece = c.images.GetSprite("engine-samples/piece.svg", 160, 160);
        _star = c.images.GetSprite("engine-samples/star.svg", 120, 120);
        _ring = c.images.GetSprite("engine-samples/ring.svg", 200, 200);
        _button = c.images.GetSprite("engine-samples/button.svg", 400, 120);
    }

    Color ClearColor() const override { return Color::FromBytes(20, 24, 44); }

    void Update(SampleContext&, float dt) override { _time += dt; }

    void Render(SampleContext& c) override {
        Renderer& r = c.renderer;
        float s = c.screenSize.x / 1440.0f;  // reference pixels to screen pixels
        auto P = [s](float x, float y) { return Vector2{x * s, y * s}; };

        SpriteDraw bg{_background.get(), P(720, 1480), c.screenSize};
        r.DrawSprite(bg);

        TextStyle title;
        title.pixelSize = static_cast<int>(96 * s);
        title.bold = true;
        title.horizontal = HorizontalAlign::Center;
        r.DrawText("Engine gallery", title, {0, 60 * s, c.screenSize.x, 140 * s});

        // Sprites: tinted, flipped, rotated.
        const Color tints[] = {Color::FromBytes(236, 94, 94), Color::FromBytes(94, 180, 236),
                               Color::FromBytes(133, 209, 57), Color::FromBytes(250, 200, 60)};
        for (int i = 0; i < 4; ++i) {
            SpriteDraw d{_piece.get(), P(240 + i * 320.0f, 360), P(220, 220)};
            d.tint = tints[i];
            d.flipX = i % 2 == 1;
            d.rotation = static_cast<float>(i) * 8.0f;
            r.DrawSprite(d);
        }
        SpriteDraw star{_star.get(), P(720, 620), P(160, 160), _time * 90.0f};
        r.DrawSprite(star);

        // Lines: widths and colours that blend along the way.
        Mesh lines;
        std::vector<Vector2> zigzag;
        for (int i = 0; i <= 8; ++i)
            zigzag.push_back(P(120 + i * 150.0f, i % 2 ? 760 : 880));
        geometry::AppendPolyline(
            lines, zigzag,
            {28 * s, 6 * s, Color::FromBytes(255, 120, 80), Color::FromBytes(120, 80, 255)});
        r.DrawMesh(lines);

        // Circles, rings and radial fills.
        Mesh shapes;
        for (int i = 0; i < 5; ++i) {
            geometry::AppendDisc(shapes, P(200 + i * 260.0f, 1060), (30 + i * 12) * s,
                                 Color::FromBytes(255, 255, 255, 60 + i * 40));
        }
        geometry::AppendRing(shapes, P(360, 1300), 70 * s, 100 * s, Color::FromBytes(94, 180, 236));
        r.DrawMesh(shapes);
        float fill = 0.5f + 0.5f * std::sin(_time * 1.5f);
        Mesh radial;
        Rect ringRect{P(620, 1200).x, P(620, 1200).y, 200 * s, 200 * s};
        geometry::AppendRadialFill(radial, ringRect, {0, 0, 1, 1}, 0.25f + fill * 0.75f, 0, true,
                                   Color::FromBytes(133, 209, 57));
        r.DrawMesh(radial, _ring->image.get());
        Mesh wheel;
        geometry::AppendRadialFill(wheel, {P(940, 1200).x, P(940, 1200).y, 200 * s, 200 * s},
                                   {0, 0, 1, 1}, 0.625f, 90, false, Color::FromBytes(250, 200, 60));
        r.DrawMesh(wheel);

        // Masked scrolling content.
        Rect mask{P(120, 1500).x, P(120, 1500).y, 1200 * s, 520 * s};
        r.FillRect(mask, Color(0, 0, 0, 0.35f));
        r.PushClip(mask);
        float scroll = std::fmod(_time * 120.0f, 300.0f);
        TextStyle row;
        row.pixelSize = static_cast<int>(54 * s);
        for (int i = 0; i < 8; ++i) {
            float y = 1520 + i * 150.0f - scroll;
            SpriteDraw ball{_ball.get(), P(200, y + 60), P(90, 90)};
            ball.tint = tints[i % 4];
            r.DrawSprite(ball);
            r.DrawText("Row " + std::to_string(i + 1) + " <color=#85d139ff>+" +
                           std::to_string((i + 1) * 25) + "</color>",
                       row, {P(280, y).x, P(280, y).y, 900 * s, 120 * s});
        }
        r.PopClip();

        // Buttons.
        TextStyle label;
        label.pixelSize = static_cast<int>(60 * s);
        label.bold = true;
        label.horizontal = HorizontalAlign::Center;
        label.vertical = VerticalAlign::Middle;
        label.color = Color::FromBytes(30, 34, 60);
        const char* names[] = {"Play", "Upgrade"};
        for (int i = 0; i < 2; ++i) {
            Vector2 center = P(420 + i * 600.0f, 2200);
            SpriteDraw b{_button.get(), center, P(500, 150)};
            b.tint = i == 0 ? Color::FromBytes(133, 209, 57) : Color::FromBytes(250, 200, 60);
            r.DrawSprite(b);
            r.DrawText(names[i], label, {center.x - 250 * s, center.y - 75 * s, 500 * s, 150 * s});
        }

        // Wrapped text.
        TextStyle body;
        body.pixelSize = static_cast<int>(48 * s);
        body.horizontal = HorizontalAlign::Center;
        r.DrawText(
            "Wrapped text keeps to its box and honours <color=#ffd23fff>colour "
            "tags</color> across line breaks.",
            body, {P(160, 2400).x, P(160, 2400).y, 1120 * s, 400 * s});
    }

private:
    SpritePtr _background, _ball, _piece, _star, _ring, _button;
    float _time = 0.0f;
};

}  // namespace

std::unique_ptr<Sample> CreateGallerySample(SampleContext& context) {
    return std::make_unique<GallerySample>(context);
}

}  // namespace engine
