// board_scene.h -- builds the playfield of a match in a scene: the board with its corner
// markers and background, the side walls and the ceiling (Level layer), the bottom boundary with
// its six trigger sections and the player's wall art, the shooter and the next-position marker,
// and optionally the camera. Coordinates: world units, one cell = 1.1, origin at the centre of
// the 1440 x 2960 design.
#pragma once

#include <string>

#include "engine/render/camera.h"
#include "engine/scene/handle.h"
#include "engine/scene/scene.h"
#include "gameplay/board/board.h"
#include "gameplay/shooting/player.h"
#include "gameplay/shooting/wall_controller.h"

namespace Ombrel::Gameplay {

// The scene's backdrop (the menus' and the match's background art behind the board) draws
// below everything the match draws.
inline constexpr int BACKDROP_ORDER = -1000;

struct BoardLayout {
    int columns = 6;
    int rows = 9;
    float cellSize = 1.1f;
    float top = 6.0f;         // y of the board's top edge
    float shooterY = -4.25f;  // where bullets leave the gun (the muzzle)
    float boundaryY = -4.1f;  // centre of the bottom boundary's triggers
    float markerY = -5.6f;    // the next-position marker, on the floor line
    std::string background = "board_background_dash";
    // False: the scene's own playfield camera draws the match (the game's); true: the match
    // brings one (tests, tools).
    bool createCamera = true;
};

struct BoardScene {
    engine::Handle<engine::SceneObject> root;
    engine::Handle<Board> board;
    engine::Handle<WallController> wallController;
    engine::Handle<Player> player;
    engine::Handle<engine::SceneObject> nextPosition;
    engine::Handle<engine::SpriteRenderer> boardBackground;
    engine::Handle<engine::Camera> camera;
    engine::Handle<engine::SceneObject> pieces;  // parent of the match's pieces and effects
    // The six wall sections' sprites, left to right, for the wall's look (intact, damaged, broken).
    std::vector<engine::Handle<engine::SpriteRenderer>> wallSprites;
};

// The match's camera shakes move `camera` (the playfield's camera of the scene).
void AttachMatchShakes(engine::Camera& camera);

// Also names the layers and sets the physics world up (matrix, no gravity).
BoardScene BuildBoardScene(engine::Scene& scene, const BoardLayout& layout = {});

// Shows the wall's health on the wall art: intact above 2/3, damaged above 1/3, else broken.
void ShowWallHealth(BoardScene& board, int health, int maxHealth);

// Debris flying off the wall where a piece hit it (x in world units).
void PlayWallHit(BoardScene& board, float x);

}  // namespace Ombrel::Gameplay
