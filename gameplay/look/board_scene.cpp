// board_scene.cpp -- the playfield's objects.
#include "gameplay/look/board_scene.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigid_body.h"  // collider.h needs it complete
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/board/layers.h"
#include "gameplay/common/match_art.h"
#include "gameplay/common/match_feedback.h"
#include "gameplay/common/object_templates.h"
#include "gameplay/common/sprite_animator.h"
#include "gameplay/look/camera_shaker.h"
#include "gameplay/look/match_templates.h"

namespace Ombrel::Gameplay {

namespace phys = engine::physics;
using engine::SceneObject;

namespace {
// Lays out a match's playfield as a tree of scene objects and later changes its look.
// BuildBoardScene works from one BoardLayout: it sets up layers and physics, derives the board's
// edges, then creates the parts under one root. The handles it returns in a BoardScene are what
// PlayWallHit and ShowWallHealth work on afterwards. The next-position marker and the wall-hit
// effect come from ObjectTemplates, so their templates have to be registered before these
// functions run. AttachMatchShakes links MatchFeedback's shake hook to a CameraShaker on the given
// camera.
constexpr float PX = 1.0f / ART_PIXELS_PER_UNIT;
constexpr float WALL = 60.0f * PX;  // side wall and ceiling thickness

SceneObject& Make(engine::Scene& scene, const char* name, SceneObject& parent, float x, float y) {
    SceneObject& o = scene.CreateObject(name, &parent.GetTransform());
    // World position, not local: callers pass playfield coordinates whatever the parent, so a
    // child of an offset parent still lands where the layout says.
    o.GetTransform().SetPosition({x, y, 0.0f});
    return o;
}

engine::SpriteRenderer& Sprite(SceneObject& o, const std::string& art, int order,
                               engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = MatchArt::Of(o.GetScene()).Sprite(art, pivot);
    r.sortingOrder = order;
    return r;
}
}  // namespace

void AttachMatchShakes(engine::Camera& camera) {
    auto* shaker = camera.GetObject().GetComponent<CameraShaker>();
    // An existing shaker is reused, so attaching twice to one camera does not stack two of them.
    if (!shaker)
        shaker = &camera.GetObject().AddComponent<CameraShaker>();
    // The hook may outlive the camera. It holds a handle instead of a pointer, and a shake played
    // after the shaker is gone does nothing.
    engine::Handle<CameraShaker> h(shaker);
    MatchFeedback::Of(camera.GetScene()).playShake =
        [h](const Model::Gameplay::ShakePreset& preset) {
            if (CameraShaker* s = h.Get())
                s->Play(preset);
        };
}

BoardScene BuildBoardScene(engine::Scene& scene, const BoardLayout& layout) {
    // Layers and the collision matrix are in place before the first collider is created below.
    Layers::Register();
    auto& physics = phys::PhysicsScene::Of(scene);
    physics.SetCollisionMatrix(Layers::CollisionMatrix());
    physics.SetGravity({0.0f, 0.0f});

    BoardScene out;
    // With the default layout: width 6 * 1.1 = 6.6, so left and right are -3.3 and 3.3; height 9 *
    // 1.1 = 9.9, so bottom is 6.0 - 9.9 = -3.9.
    const float width = layout.cellSize * static_cast<float>(layout.columns);
    const float height = layout.cellSize * static_cast<float>(layout.rows);
    const float left = -width * 0.5f;
    const float right = width * 0.5f;
    const float bottom = layout.top - height;

    SceneObject& root = scene.CreateObject("Match");
    out.root = root.GetHandle();

    if (layout.createCamera) {
        SceneObject& cam = Make(scene, "Main Camera", root, 0.0f, 0.0f);
        // Make puts objects at z 0, the plane of the sprites, so the camera is moved back from it.
        cam.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.orthographicSize = 2960.0f * PX * 0.5f;
        camera.isMain = true;
        camera.backgroundColor = engine::Color::FromBytes(0x2B, 0x26, 0x40);
        out.camera = engine::Handle<engine::Camera>(&camera);
        // A shake hook that is already set is kept.
        if (!MatchFeedback::Of(scene).playShake)
            AttachMatchShakes(camera);
    } else if (engine::Camera* main = engine::Camera::Main(scene)) {
        // On this path no shakes are attached; that takes a separate AttachMatchShakes call. With
        // no main camera the handle stays empty.
        out.camera = engine::Handle<engine::Camera>(main);
    }

    SceneObject& background = Make(scene, "BoardBackground", root, 0.0f, 0.0f);
    out.boardBackground =
        engine::Handle<engine::SpriteRenderer>(&Sprite(background, layout.background, -100));

    // The board and its corners.
    SceneObject& boardObj = Make(scene, "Board", root, 0.0f, layout.top - height * 0.5f);
    SceneObject& topLeft = Make(scene, "TopLeft", boardObj, left, layout.top);
    SceneObject& botRight = Make(scene, "BotRight", boardObj, right, bottom);
    Board& board = boardObj.AddComponent<Board>();
    // Grid size and corners are set before the cell loop below asks the board for tile positions.
    board.columns = layout.columns;
    board.rows = layout.rows;
    board.SetCorners(&topLeft, &botRight);
    out.board = engine::Handle<Board>(&board);
    // The cells are decoration without colliders, so a run without images skips them.
    if (MatchArt::Of(scene).HasImages()) {
        for (int r = 0; r < layout.rows; ++r) {
            for (int c = 0; c < layout.columns; ++c) {
                const engine::Vector2 p = board.GetTilePosition(r, c);
                SceneObject& cell = Make(scene, "Cell", boardObj, p.x, p.y);
                Sprite(cell, "board_cell", -60);
            }
        }
    }

    // Level: side walls and ceiling, bullets bounce off them.
    SceneObject& level = Make(scene, "Level", root, 0.0f, 0.0f);
    // The wall's top edge works out at layout.top + WALL, level with the ceiling's top, and the
    // extra 4 units run on below the board past the boundary.
    const float wallHeight = height + 4.0f;
    const float wallCentre = layout.top - wallHeight * 0.5f + WALL;
    for (int side = 0; side < 2; ++side) {
        // Shifted outwards by half the thickness, so the inner face lies exactly on the board's
        // edge.
        const float x = side == 0 ? left - WALL * 0.5f : right + WALL * 0.5f;
        SceneObject& wall = Make(scene, side == 0 ? "LeftWall" : "RightWall", level, x, wallCentre);
        wall.SetLayer(Layers::Level);
        auto& box = wall.AddComponent<phys::BoxCollider>();
        box.SetSize({WALL, wallHeight});
        box.SetMaterial({1.0f, 0.0f});
        // The art tiles every 440 px down the wall.
        for (float y = layout.top - 220.0f * PX; y > bottom - 2.0f; y -= 440.0f * PX) {
            SceneObject& tile = Make(scene, "WallTile", wall, x, y);
            auto& r = Sprite(tile, "board_side_wall", -40);
            r.flipX = side == 1;
        }
    }
    SceneObject& ceiling = Make(scene, "Ceiling", level, 0.0f, layout.top + WALL * 0.5f);
    ceiling.SetLayer(Layers::Level);
    auto& ceilingBox = ceiling.AddComponent<phys::BoxCollider>();
    // One wall thickness wider on each side, so the ceiling covers the tops of both walls and
    // leaves no gap in the corners.
    ceilingBox.SetSize({width + WALL * 2.0f, WALL});
    ceilingBox.SetMaterial({1.0f, 0.0f});
    Sprite(ceiling, "board_ceiling", -40);

    // The bottom boundary: falling bullets end their flight here.
    SceneObject& floor = Make(scene, "Floor", root, 0.0f, -1030.0f * PX);
    Sprite(floor, "board_floor", -45);
    SceneObject& boundary = Make(scene, "WallController", root, 0.0f, layout.boundaryY);
    boundary.SetLayer(Layers::Wall);
    out.wallController = engine::Handle<WallController>(&boundary.AddComponent<WallController>());
    for (int c = 0; c < layout.columns; ++c) {
        // Centre of column c: by default -2.75 for the first and 2.75 for the last.
        const float x = left + layout.cellSize * (static_cast<float>(c) + 0.5f);
        SceneObject& section = Make(scene, "WallSection", boundary, x, layout.boundaryY);
        section.SetLayer(Layers::Wall);
        auto& trigger = section.AddComponent<phys::BoxCollider>();
        // The outer sections reach under the side walls so no falling bullet slips by.
        const bool outer = c == 0 || c == layout.columns - 1;
        // The extra 2 * WALL together with the offset of WALL grows an outer section outwards
        // only: its inner edge stays on the column border, so neighbouring sections do not
        // overlap.
        trigger.SetSize({layout.cellSize + (outer ? WALL * 2.0f : 0.0f), 0.4f});
        if (outer)
            trigger.SetOffset({c == 0 ? -WALL : WALL, 0.0f});
        trigger.SetTrigger(true);
        section.AddComponent<WallSection>();
        // The pivot is at the top centre, so the art hangs down from the board's bottom edge.
        // Columns are built left to right, which gives wallSprites its order.
        SceneObject& art = Make(scene, "WallArt", section, x, bottom);
        out.wallSprites.push_back(engine::Handle<engine::SpriteRenderer>(
            &Sprite(art, "wall_section_intact", 5, {0.5f, 1.0f})));
    }

    // Pieces and effects go under one parent so a match can clear them together.
    SceneObject& pieces = Make(scene, "Pieces", root, 0.0f, 0.0f);
    out.pieces = pieces.GetHandle();

    SceneObject& marker =
        ObjectTemplates::Of(scene).Instantiate(TemplateNames::NEXT_POSITION, &root.GetTransform());
    marker.GetTransform().SetPosition({0.0f, layout.markerY, 0.0f});
    marker.SetActive(false);
    out.nextPosition = marker.GetHandle();

    SceneObject& shooter = Make(scene, "Player", root, 0.0f, layout.shooterY);
    Player& player = shooter.AddComponent<Player>();
    player.board = engine::Handle<Board>(&board);
    // Built disabled; the caller enables the player through the returned handle.
    player.SetEnabled(false);
    out.player = engine::Handle<Player>(&player);
    return out;
}

void PlayWallHit(BoardScene& board, float x) {
    engine::SceneObject* root = board.root.Get();
    const Board* b = board.board.Get();
    if (!root || !b)
        return;
    const engine::Rect r = b->Rectangle();
    engine::SceneObject& fx = ObjectTemplates::Of(root->GetScene())
                                  .Instantiate(TemplateNames::WALL_HIT, &root->GetTransform());
    // The rectangle's y is its top edge, so y - height is the bottom edge of the board.
    fx.GetTransform().SetPosition({x, r.y - r.height, 0.0f});
    // Used when the effect has no animator; otherwise the object lives as long as its animation
    // state.
    float life = 1.0f;
    if (auto* animator = fx.GetComponentInChildren<SpriteAnimator>())
        life = animator->CurrentStateLength();
    engine::Destroy(&fx, life);
}

void ShowWallHealth(BoardScene& board, int health, int maxHealth) {
    // The comparisons are strict, so 2 of 3 already shows the damaged art and 1 of 3 the broken
    // one. A maximum of zero or less counts as broken.
    const float f =
        maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
    const char* art = f > 2.0f / 3.0f   ? "wall_section_intact"
                      : f > 1.0f / 3.0f ? "wall_section_damaged"
                                        : "wall_section_broken";
    for (auto& h : board.wallSprites) {
        if (auto* r = h.Get())
            r->sprite = MatchArt::Of(r->GetScene()).Sprite(art, {0.5f, 1.0f});
    }
}

}  // namespace Ombrel::Gameplay
