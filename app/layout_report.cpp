/*
 * Builds one JSON document from the live scene and swaps it into place on disk. PostUpdate counts
 * frames and calls Write, which walks the boards, sprites, in-match graphics, other graphics and
 * buttons in turn, appending one array for each to a single string. World positions go through the
 * main camera to game-area pixels, while UI bounds are already in those pixels; both then pass
 * through WindowMapping, so every rectangle shares one coordinate system.
 */
#include "app/layout_report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>

#include "engine/platform/display.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/board/board.h"
#include "presentation/hud/gameplay_view.h"

namespace Ombrel::App {

namespace {

// Every frame: a test compares it with a screenshot while bullets fly. Only testers turn it on.
constexpr int kWriteEvery = 1;

// Quotes and backslashes are escaped and control characters are dropped, so a"b followed by a
// newline becomes "a\"b".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // The cast matters where char is signed: the bytes of non-ASCII UTF-8 text would be
        // negative and get dropped.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

// Game-area pixels (lower-left origin) to window pixels (top-left origin).
struct WindowMapping {
    engine::Rect viewport;
    // The corners may come in any order. The y axis flips, so the higher edge y1 gives the top:
    // with a viewport at (0,100) sized 540x900, corners (10,20) and (30,60) give x 10, y
    // 100+900-60=940, width 20, height 40.
    engine::Rect FromScreen(engine::Vector2 a, engine::Vector2 b) const {
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        return {viewport.x + x0, viewport.y + viewport.height - y1, x1 - x0, y1 - y0};
    }
};

std::string RectJson(const engine::Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%.1f,%.1f,%.1f,%.1f]", r.x, r.y, r.width, r.height);
    return buffer;
}

// The object's name with its parents' ("GameplayView/BottomBar/WallHealth").
std::string PathOf(const engine::SceneObject& object) {
    std::string path = object.Name();
    // Walks from the nearest parent up to the root, putting each name in front, so the root ends
    // up first.
    for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetObject().Name() + "/" + path;
    return path;
}

}  // namespace

void LayoutReport::PostUpdate() {
    if (++_frames % kWriteEvery == 0)
        Write();
}

void LayoutReport::Write() const {
    engine::Scene& scene = GetScene();
    const engine::Camera* camera = engine::Camera::Main(scene);
    // Without a main camera nothing can be projected, so the previous report stays on disk as it
    // was.
    if (!camera)
        return;
    const WindowMapping map{_display.GameViewport()};
    // Projects two opposite corners on the z = 0 plane; FromScreen sorts them afterwards.
    const auto world = [&](engine::Vector2 min, engine::Vector2 max) {
        return map.FromScreen(camera->WorldToScreenPoint({min.x, min.y, 0.0f}),
                              camera->WorldToScreenPoint({max.x, max.y, 0.0f}));
    };
    const engine::Vector2 output = _display.OutputSize();
    std::string json = "{\"window\":[" + std::to_string(static_cast<int>(output.x)) + "," +
                       std::to_string(static_cast<int>(output.y)) +
                       "],\"viewport\":" + RectJson(map.viewport) + ",\"cells\":[";
    // Tracks whether the current array still needs no comma; it is set back to true before each
    // new array.
    bool first = true;
    for (const Gameplay::Board* board : scene.FindObjectsOfType<Gameplay::Board>()) {
        // The tile position is taken as the cell's centre, so a tile 1 wide at x = 2 spans 1.5 to
        // 2.5.
        const float halfWidth = board->TileWidth() * 0.5f;
        const float halfHeight = board->TileHeight() * 0.5f;
        for (int r = 0; r < board->rows; ++r)
            for (int c = 0; c < board->columns; ++c) {
                const engine::Vector2 p = board->GetTilePosition(r, c);
                json += (first ? "" : ",") + RectJson(world({p.x - halfWidth, p.y - halfHeight},
                                                            {p.x + halfWidth, p.y + halfHeight}));
                first = false;
            }
    }
    json += "],\"sprites\":[";
    first = true;
    for (const engine::SpriteRenderer* s : scene.FindObjectsOfType<engine::SpriteRenderer>()) {
        // Sprites that are disabled, hidden, without an image or fully transparent are left out.
        if (!s->IsEnabled() || !s->visible || !s->sprite || !s->sprite->image || s->color.a <= 0.0f)
            continue;
        const engine::Vector3 p = s->GetTransform().Position();
        const engine::Vector2 size = s->WorldSize();
        const engine::Vector2 pivot = s->sprite->pivot;
        // The pivot is a fraction of the size from the lower-left corner: a 2x4 sprite at (3,5)
        // with pivot (0.5,0.25) runs from (2,4) to (4,8). Rotation is not applied to this
        // rectangle, so the angle is written beside it.
        const engine::Vector2 min{p.x - size.x * pivot.x, p.y - size.y * pivot.y};
        const engine::Rect rect = world(min, {min.x + size.x, min.y + size.y});
        char extra[160];
        std::snprintf(extra, sizeof extra,
                      ",\"angle\":%.1f,\"pivot\":[%.3f,%.3f],\"flipX\":%s,\"order\":%d",
                      s->GetTransform().EulerAngles().z, pivot.x, pivot.y,
                      s->flipX ? "true" : "false", s->sortingOrder);
        // The std::string wrapper is needed because two plain character pointers cannot be added.
        json += std::string(first ? "" : ",") + "{\"object\":" + Quoted(PathOf(s->GetObject())) +
                ",\"art\":" + Quoted(s->sprite->name) + ",\"rect\":" + RectJson(rect) + extra + "}";
        first = false;
    }
    // One entry of a screen element: its path and its rectangle in window pixels.
    const auto uiEntry = [&](const engine::SceneObject& object, const engine::Rect& screen) {
        json += std::string(first ? "" : ",") + "{\"object\":" + Quoted(PathOf(object)) +
                ",\"rect\":" +
                RectJson(map.FromScreen({screen.x, screen.y},
                                        {screen.x + screen.width, screen.y + screen.height})) +
                "}";
        first = false;
    };
    // This list walks down from each GameplayView; the graphics list below skips anything with
    // such a view above it, which keeps the two apart.
    json += "],\"hud\":[";
    first = true;
    for (const UI::Gameplay::GameplayView* view :
         scene.FindObjectsOfType<UI::Gameplay::GameplayView>())
        for (const engine::ui::Graphic* g :
             view->GetObject().GetComponentsInChildren<engine::ui::Graphic>())
            if (g->IsEnabled() && g->color.a > 0.0f)
                uiEntry(g->GetObject(), g->Rect().ScreenBounds());
    // The screens' graphics: where each visible picture and text of every view is.
    json += "],\"graphics\":[";
    first = true;
    for (const engine::ui::Graphic* g : scene.FindObjectsOfType<engine::ui::Graphic>())
        if (g->IsEnabled() && g->color.a > 0.0f &&
            !g->GetObject().GetComponentInParent<UI::Gameplay::GameplayView>())
            uiEntry(g->GetObject(), g->Rect().ScreenBounds());
    // Every button a player could press now, on any screen.
    json += "],\"buttons\":[";
    first = true;
    // A button without a RectTransform has no bounds to report and is skipped.
    for (const engine::ui::Button* b : scene.FindObjectsOfType<engine::ui::Button>())
        if (b->IsEnabled())
            if (const auto* rt = b->GetObject().GetComponent<engine::ui::RectTransform>())
                uiEntry(b->GetObject(), rt->ScreenBounds());
    // An unset state callback yields an empty string, so the key is present either way.
    json += "],\"state\":" + Quoted(_state ? _state() : std::string()) + "}\n";

    // Whole or not at all: a reader never sees half a report.
    const std::filesystem::path temporary = _file.string() + ".tmp";
    if (std::FILE* f = std::fopen(temporary.string().c_str(), "wb")) {
        const bool written = std::fwrite(json.data(), 1, json.size(), f) == json.size();
        // Buffered data may fail to reach the disk only at fclose, so its result counts as much as
        // the write's. After a failure the old report stays, and the next write truncates the
        // temporary file and starts again.
        if (std::fclose(f) == 0 && written) {
            std::error_code error;
            // The error_code overload does not throw on a failed rename; the error is ignored,
            // since a later frame writes the report anew.
            std::filesystem::rename(temporary, _file, error);
        }
    }
}

}  // namespace Ombrel::App
