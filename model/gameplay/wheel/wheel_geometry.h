// wheel_geometry.h -- the spin wheel's pie as numbers: wedge fills and start angles, the
// palette rule, the rotation that centres a wedge under the pointer and the wedge a
// resting wheel points at.
//
// Angles are degrees about the screen axis, counter-clockwise positive. Wedge 0 starts at
// angle 0 and wedges run clockwise, so start angles fall from 0 towards -360. The pointer
// stands opposite the fill origin: a wheel rotation z puts angle 180 - z under it.
#pragma once

#include <vector>

namespace Ombrel::Model::Gameplay {

struct PieLayout {
    std::vector<float> fills;        // share of the circle per wedge, 0..1
    std::vector<float> startAngles;  // degrees, 0 for wedge 0, then falling
};

// Fills are size / total size; a total of zero or less gives empty wedges at angle 0.
PieLayout LayOutPie(const std::vector<float>& sizes);

// Palette entry of wedge `j` of `count`: j modulo the palette, except that the last wedge
// moves one entry on when it would match the first, so neighbours on the circle differ.
int WedgeColorIndex(int j, int count, int paletteSize);

// The wheel rotation that puts the middle of wedge `i` under the pointer.
float WedgeMiddleRotation(const std::vector<float>& startAngles, int i);

// z reduced to [0, 360).
float NormalizeDegrees(float z);

// The wedge under the pointer for wheel rotation z (any value; reduced first). A rotation
// exactly on a border counts for the wedge before it (clockwise).
int LandingWedge(const std::vector<float>& startAngles, float z);

}  // namespace Ombrel::Model::Gameplay
