// Layer table and collision matrix read from designer data; the shipped file keeps
// the rules bullets rely on.
#include "engine/physics/layer_settings.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/physics/physics_scene.h"
#include "engine/scene/layers.h"

namespace engine::physics {
namespace {

// Layer 0 is called "Default" without being listed, and pairs may use that name. A pair given in
// one order works both ways, and pairs not given stay off.
TEST(LayerSettings, NamesAndPairsBecomeASymmetricMatrix) {
    std::string error;
    auto s = ParseLayerSettings(R"({"layers": {"Level": 8, "Bullet": 10, "Ghost": 3},
                                    "collide": [["Bullet", "Level"], ["Default", "Default"]]})",
                                "layers.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->names[8], "Level");
    EXPECT_EQ(s->names[0], "Default");
    EXPECT_TRUE(s->matrix.Collides(8, 10));
    EXPECT_TRUE(s->matrix.Collides(10, 8));
    EXPECT_TRUE(s->matrix.Collides(0, 0));
    EXPECT_FALSE(s->matrix.Collides(10, 10));
    // A named layer that appears in no pair meets nothing by default.
    EXPECT_FALSE(s->matrix.Collides(3, 8));
}

// One broken input and the complete message it must produce.
struct BadCase {
    const char* name;
    const char* json;
    const char* error;
};

// Failures name the case.
inline void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadLayerSettings : public ::testing::TestWithParam<BadCase> {};

// The whole text is compared, so a changed word fails too. It reads as file, then the path to the
// field, then the problem: collide[0][1] is the second name of the first pair, counted from zero.
TEST_P(BadLayerSettings, AreRefusedNamingFileAndField) {
    std::string error;
    EXPECT_FALSE(ParseLayerSettings(GetParam().json, "layers.json", error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadLayerSettings,
    ::testing::Values(BadCase{"NotJson", "{", "layers.json: (top level): not valid JSON"},
                      BadCase{"NoLayers", R"({"collide": []})",
                              "layers.json: layers: expected an object of layer names and numbers"},
                      BadCase{"OutOfRange", R"({"layers": {"Far": 32}, "collide": []})",
                              "layers.json: layers.Far: layer 32 is outside 0-31"},
                      BadCase{"NotANumber", R"({"layers": {"Level": "8"}, "collide": []})",
                              "layers.json: layers.Level: expected a layer number"},
                      BadCase{"TwoNamesOneLayer", R"({"layers": {"A": 8, "B": 8}, "collide": []})",
                              "layers.json: layers.B: layer 8 is already \"A\""},
                      BadCase{"UnknownName",
                              R"({"layers": {"Bullet": 10}, "collide": [["Bullet", "Sheild"]]})",
                              "layers.json: collide[0][1]: unknown layer \"Sheild\""},
                      BadCase{"NotAPair", R"({"layers": {"Bullet": 10}, "collide": [["Bullet"]]})",
                              "layers.json: collide[0]: expected a pair of layer names"}),
    [](const auto& info) { return std::string(info.param.name); });

// The message carries the path as it was passed in, so a reader can tell which file was looked
// for.
TEST(LayerSettings, MissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(LoadLayerSettings("/nonexistent/physics_layers.json", error));
    EXPECT_EQ(error, "/nonexistent/physics_layers.json: cannot be read");
}

TEST(LayerSettings, ShippedFileKeepsTheBulletRules) {
    std::string error;
    auto s = LoadLayerSettings(std::string(BB_SETTINGS_DIR "/physics_layers.json"), error);
    // Stops before anything is applied, so a failed load leaves no shared state to restore.
    ASSERT_TRUE(s) << error;
    // Must come before the scene is made, because it sets the layer names and the matrix that the
    // scene starts with.
    ApplyLayerSettings(*s);
    Scene scene;  // new scenes take the project's matrix
    const CollisionMatrix& m = PhysicsScene::Of(scene).World().GetCollisionMatrix();
    int level = Layers::NameToLayer("Level");
    int piece = Layers::NameToLayer("Piece");
    int bullet = Layers::NameToLayer("Bullet");
    int wall = Layers::NameToLayer("Wall");
    int sniper = Layers::NameToLayer("SniperBullet");
    int shield = Layers::NameToLayer("Shield");
    // The numbers are pinned as well as the names, so renumbering a layer in the data fails here
    // even if its pairs still fit.
    EXPECT_EQ(std::vector<int>({level, piece, bullet, wall, sniper, shield}),
              std::vector<int>({8, 9, 10, 11, 12, 14}));
    for (int other : {level, piece, shield, wall})
        EXPECT_TRUE(m.Collides(bullet, other)) << other;
    // Sniper bullets fly through pieces but are still stopped by the level, shields and walls, as
    // checked next.
    EXPECT_FALSE(m.Collides(sniper, piece));
    for (int other : {level, shield, wall})
        EXPECT_TRUE(m.Collides(sniper, other)) << other;
    // Bullets pass through one another, whichever of the two kinds they are.
    EXPECT_FALSE(m.Collides(bullet, bullet));
    EXPECT_FALSE(m.Collides(bullet, sniper));
    // The pierce trigger (Default) meets pieces but not its own kind of bullet.
    EXPECT_TRUE(m.Collides(kDefaultLayer, piece));
    EXPECT_FALSE(m.Collides(kDefaultLayer, bullet));
    // Names and matrix are shared by the whole process. Without this reset, later tests would run
    // with the shipped settings.
    Layers::ResetNames();
    PhysicsScene::SetProjectCollisionMatrix(CollisionMatrix());
}

}  // namespace
}  // namespace engine::physics
