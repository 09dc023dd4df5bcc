// wheel_geometry_test.cpp -- the pie's fills and angles, the palette rule, and which wedge a
// resting wheel points at, borders included.
#include "model/gameplay/wheel/wheel_geometry.h"

#include <gtest/gtest.h>

#include <numeric>

namespace Ombrel::Model::Gameplay {
namespace {

TEST(WheelGeometry, EqualWedgesShareTheCircleClockwiseFromZero) {
    const auto pie = LayOutPie({1, 1, 1, 1});
    ASSERT_EQ(pie.fills.size(), 4u);
    for (float f : pie.fills)
        EXPECT_FLOAT_EQ(f, 0.25f);
    // Exact comparison works here because quarters of a circle have exact float values. Clockwise
    // angles are negative, each start lying 90 degrees below the last.
    EXPECT_EQ(pie.startAngles, (std::vector<float>{0, -90, -180, -270}));
}

TEST(WheelGeometry, AZeroSizedWedgeTakesNoAngleAndTheRestCloseTheCircle) {
    const auto pie = LayOutPie({1, 0, 1, 1});
    EXPECT_FLOAT_EQ(pie.fills[1], 0.0f);
    // The empty wedge does not advance the angle, so its successor starts at the same place.
    EXPECT_FLOAT_EQ(pie.startAngles[1], pie.startAngles[2]);
    EXPECT_FLOAT_EQ(std::accumulate(pie.fills.begin(), pie.fills.end(), 0.0f), 1.0f);
}

struct Palette {
    int paletteSize;
    int wedges;
    std::vector<int> colours;
};

class WheelPalette : public ::testing::TestWithParam<Palette> {};

// The expected colours cycle through the palette, except that a last wedge falling on colour 0
// again takes 1, since it touches wedge 0. With 5 colours and 6 wedges, wedge 5 would be 5 % 5 = 0
// and becomes 1. A lone wedge keeps 0.
TEST_P(WheelPalette, NeighboursOnTheCircleNeverShareAColour) {
    const Palette p = GetParam();
    std::vector<int> got;
    for (int j = 0; j < p.wedges; ++j)
        got.push_back(WedgeColorIndex(j, p.wedges, p.paletteSize));
    EXPECT_EQ(got, p.colours);
}

INSTANTIATE_TEST_SUITE_P(Cases, WheelPalette,
                         ::testing::Values(Palette{3, 4, {0, 1, 2, 1}},  // 0,1,2,0 would touch
                                           Palette{3, 3, {0, 1, 2}}, Palette{3, 5, {0, 1, 2, 0, 1}},
                                           Palette{5, 6, {0, 1, 2, 3, 4, 1}},
                                           Palette{2, 3, {0, 1, 1}}, Palette{4, 1, {0}}));

TEST(WheelGeometry, TheMiddleOfEachWedgeRestsUnderThePointer) {
    // A round trip: the rotation computed for a wedge's middle must lead back to that wedge. Only
    // start angles are passed, so the last wedge ends where the circle closes.
    for (int n : {1, 2, 3, 5, 6}) {
        const auto pie = LayOutPie(std::vector<float>(static_cast<std::size_t>(n), 1.0f));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(LandingWedge(pie.startAngles, WedgeMiddleRotation(pie.startAngles, i)), i)
                << i << " of " << n;
    }
    const auto four = LayOutPie({1, 1, 1, 1});
    // The rotation is 180 plus the clockwise angle of the middle: 180 + 45 = 225 for wedge 0 and
    // 180 + 315 = 495 for wedge 3, not reduced below 360.
    EXPECT_FLOAT_EQ(WedgeMiddleRotation(four.startAngles, 0), 225.0f);
    EXPECT_FLOAT_EQ(WedgeMiddleRotation(four.startAngles, 3), 495.0f);
}

struct Rest {
    float rotation;
    int wedge;
};

class WheelLanding : public ::testing::TestWithParam<Rest> {};

// Four wedges of 90 degrees: wedge i rests under the pointer for a = z - 180 in
// (90 i, 90 (i + 1)]; a border belongs to the wedge before it.
TEST_P(WheelLanding, TheFinalRotationNamesTheWedge) {
    const auto pie = LayOutPie({1, 1, 1, 1});
    EXPECT_EQ(LandingWedge(pie.startAngles, GetParam().rotation), GetParam().wedge)
        << GetParam().rotation;
}

// Rotations are taken modulo a full turn: 0 gives a = -180, the same as 180, the border that
// belongs to wedge 1, while 0.01 is already wedge 2. 720 + 225 lands like 225. Rotation 180 gives
// a = 0 and counts as wedge 0.
INSTANTIATE_TEST_SUITE_P(Angles, WheelLanding,
                         ::testing::Values(Rest{180, 0}, Rest{180.5f, 0}, Rest{270, 0},
                                           Rest{270.01f, 1}, Rest{359.99f, 1}, Rest{0, 1},
                                           Rest{360, 1}, Rest{0.01f, 2}, Rest{90, 2},
                                           Rest{90.01f, 3}, Rest{179.99f, 3}, Rest{-90, 0},
                                           Rest{720 + 225, 0}, Rest{-0.01f, 1}));

}  // namespace
}  // namespace Ombrel::Model::Gameplay
