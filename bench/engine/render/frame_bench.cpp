// frame_bench.cpp -- the cost of one full frame with the software renderer at
// 720 x 1480 (and at the full 1440 x 2960): 60 turning sprites, 150 circles, 30 texts
// and a HUD canvas.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/engine/render/frame_counters.h"
#include "engine/platform/platform_host.h"
#include "engine/render/camera.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Changes its transform every frame, so a sprite with this component cannot be drawn from an
// unchanged pose. A frame of 1/60 s adds 1.5 degrees.
class Turn final : public Component {
public:
    void Update() override {
        Vector3 e = GetTransform().LocalEulerAngles();
        e.z += 90.0f * GetTime().DeltaTime();
        GetTransform().SetLocalEulerAngles(e);
    }
};

// Rewrites its text every frame, like a score counter.
class Counter final : public Component {
public:
    // Looked up again in each Update; if the text is gone, the frame is skipped and value stays as
    // it is.
    Handle<ui::Text> text;
    int value = 0;
    void Update() override {
        if (ui::Text* t = text.Get())
            t->SetText(std::to_string(++value));
    }
};

// Creates a child of parent anchored to the parent's centre, so pos is an offset from there. The
// new object comes back through out, and callers add their graphics to it before the next call
// replaces it.
ui::RectTransform& Ui(Scene& scene, SceneObject*& out, Transform& parent, Vector2 pos,
                      Vector2 size) {
    out = &scene.CreateObject("ui", &parent);
    auto& rt = out->AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// Parts (bits): 1 background, 2 sprites, 4 circles, 8 texts, 16 the HUD's bars and buttons.
void BuildFrame(Scene& scene, ImageCache& images, bool changingTexts, int parts = 31) {
    SceneObject& cam = scene.CreateObject("Camera");
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cam.AddComponent<Camera>();
    // Half the visible height: the view is 29.6 units high and, at 720 x 1480, 14.4 units wide.
    camera.orthographicSize = 14.8f;
    camera.isMain = true;

    if (parts & 1) {
        SceneObject& bg = scene.CreateObject("Background");
        auto& bgr = bg.AddComponent<SpriteRenderer>();
        bgr.sprite = images.GetSprite("engine-samples/background.png");
        bgr.sortingOrder = -100;
        // Stretches a sprite of 0.08 x 2.56 units to 14.4 x 29.6, exactly the camera's view:
        // factors of 180 and 11.5625.
        bg.GetTransform().SetLocalScale({14.4f / 0.08f, 29.6f / 2.56f, 1});
    }
    // 96 pixels at 80 pixels per unit make a piece 1.2 units wide. The sprite is fetched once and
    // shared by all 60 objects.
    SpritePtr piece = images.GetSprite("engine-samples/piece.svg", 96, 96, 96.0f / 1.2f);
    for (int i = 0; i < ((parts & 2) ? 60 : 0); ++i) {
        SceneObject& o = scene.CreateObject("Sprite");
        // Six to a row and ten rows: x runs from -6 to 6 and y from 12 down to -2.4. The integer
        // division i / 6 gives the row.
        o.GetTransform().SetPosition({-6.0f + (i % 6) * 2.4f, 12.0f - (i / 6) * 1.6f, 0});
        o.AddComponent<SpriteRenderer>().sprite = piece;
        o.AddComponent<Turn>();
    }
    for (int i = 0; i < ((parts & 4) ? 150 : 0); ++i) {
        SceneObject& o = scene.CreateObject("Ball");
        o.GetTransform().SetPosition({-6.5f + (i % 15) * 0.9f, -2.0f - (i / 15) * 0.9f, 0});
        auto& s = o.AddComponent<ShapeRenderer>();
        s.radius = 0.15f;
        s.color = Color(1, 0.9f, 0.3f, 1);
    }

    // The canvas is built whatever parts says, so a run with parts 0 still pays for the camera and
    // an empty canvas.
    SceneObject& canvasObject = scene.CreateObject("HUD");
    canvasObject.AddComponent<ui::Canvas>().renderMode = ui::CanvasRenderMode::ScreenSpaceOverlay;
    canvasObject.AddComponent<ui::CanvasScaler>();
    canvasObject.AddComponent<ui::GraphicRaycaster>();
    Transform& root = canvasObject.GetTransform();
    SceneObject* o = nullptr;
    // HUD: top bar, pause button, wave bar, two backup buttons.
    if (parts & 16) {
        // Spans y from 1280 to 1480 above the centre, up to the top edge of a layout 2960 high.
        Ui(scene, o, root, {0, 1380}, {1440, 200});
        o->AddComponent<ui::Image>().color = Color(0, 0, 0, 0.5f);
        SpritePtr button = images.GetSprite("engine-samples/button.svg", 200, 60);
        for (int i = 0; i < 3; ++i) {
            Ui(scene, o, root, {-500.0f + i * 500.0f, -1350}, {400, 120});
            o->AddComponent<ui::Image>().sprite = button;
            o->AddComponent<ui::Button>();
        }
        Ui(scene, o, root, {0, 1250}, {1200, 30});
        auto& fill = o->AddComponent<ui::Image>();
        fill.type = ui::ImageType::Filled;
        fill.fillMethod = ui::FillMethod::Horizontal;
        // A fixed fill: 0.6 of the 1200 width shows as 720.
        fill.fillAmount = 0.6f;
        Ui(scene, o, root, {600, 1100}, {160, 160});
        auto& ring = o->AddComponent<ui::Image>();
        ring.sprite = images.GetSprite("engine-samples/ring.svg", 80, 80);
        ring.type = ui::ImageType::Filled;
        ring.fillAmount = 0.7f;
    }
    for (int i = 0; i < ((parts & 8) ? 30 : 0); ++i) {
        Ui(scene, o, root, {-450.0f + (i % 3) * 450.0f, 900.0f - (i / 3) * 110.0f}, {420, 90});
        auto& text = o->AddComponent<ui::Text>();
        // The colour tag puts two colours in one string, so the text takes the rich-text path and
        // not just plain glyphs.
        text.SetText("Text " + std::to_string(i) + " <color=#85d139ff>+25</color>");
        text.fontSize = 56;
        // Three of the 30 texts change each frame; the other 27 keep their string.
        if (changingTexts && i < 3)
            o->AddComponent<Counter>().text = text;
    }
}

// The benchmark's first argument is the parts mask, so each registration must pass an Arg. The
// host is declared before the scene and therefore outlives it.
void FullFrame(benchmark::State& state, bool changingTexts, int width = 720, int height = 1480) {
    PlatformConfig config;
    config.display.headless = true;
    config.display.width = width;
    config.display.height = height;
    config.assetsFolder = BB_ASSETS_DIR;
    PlatformHost host(config);
    Scene scene;
    host.Attach(scene);
    BuildFrame(scene, host.GetImages(), changingTexts, static_cast<int>(state.range(0)));
    scene.AdvanceFrame(1.0 / 60.0);  // first frame builds the textures
    for (auto _ : state)
        scene.AdvanceFrame(1.0 / 60.0);
    // Reads the profile and renderer counts left by the last frame, so these counters describe one
    // frame and not an average. It has to come before Detach, while host and scene are still
    // joined.
    bench::ReportFrame(state, scene, &host.GetRenderer());
    host.Detach();
}

void BM_FullFrame720x1480(benchmark::State& state) {
    FullFrame(state, false);
}
void BM_FullFrame720x1480ChangingTexts(benchmark::State& state) {
    FullFrame(state, true);
}

// 31 is the whole frame, 0 the bare camera and canvas, and the others one part each; subtracting
// the 0 run from a single-part run estimates that part's cost.
BENCHMARK(BM_FullFrame720x1480)
    ->Unit(benchmark::kMillisecond)
    ->Arg(31)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16);
// Set beside the plain run with 31, the difference is the cost of rewriting three texts per frame.
BENCHMARK(BM_FullFrame720x1480ChangingTexts)->Unit(benchmark::kMillisecond)->Arg(31);

// The same frame at the full reference resolution, for the ratio to 720 x 1480.
void BM_FullFrame1440x2960(benchmark::State& state) {
    // Twice the width and height, so four times the pixels: 4,262,400 against 1,065,600.
    FullFrame(state, false, 1440, 2960);
}
BENCHMARK(BM_FullFrame1440x2960)->Unit(benchmark::kMillisecond)->Arg(31);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
