// wheel_geometry.cpp -- the pie's numbers.
#include "model/gameplay/wheel/wheel_geometry.h"

#include <algorithm>
#include <cmath>

namespace Ombrel::Model::Gameplay {

PieLayout LayOutPie(const std::vector<float>& sizes) {
    PieLayout pie;
    float sum = 0.0f;
    for (float s : sizes)
        sum += s;
    float a = 0.0f;
    for (float s : sizes) {
        const float fill = sum > 0.0f ? s / sum : 0.0f;
        pie.fills.push_back(fill);
        pie.startAngles.push_back(a);
        a -= fill * 360.0f;
    }
    return pie;
}

int WedgeColorIndex(int j, int count, int paletteSize) {
    if (paletteSize <= 0)
        return 0;
    const int color = j % paletteSize;
    // A single wedge has no neighbour to differ from.
    if (count > 1 && j == count - 1 && color == 0)
        return (j + 1) % paletteSize;
    return color;
}

float WedgeMiddleRotation(const std::vector<float>& startAngles, int i) {
    const int n = static_cast<int>(startAngles.size());
    if (i < 0 || i >= n)
        return 0.0f;
    const float s = startAngles[static_cast<std::size_t>(i)];
    const float e = startAngles[static_cast<std::size_t>((i + 1) % n)];
    float d = std::clamp(NormalizeDegrees(e - s), 0.0f, 360.0f);
    // The clockwise span as a negative angle; a half circle too, or the middle of one of
    // two wedges would be the other's.
    if (d >= 180.0f)
        d -= 360.0f;
    return 180.0f - (s + d / 2.0f);
}

float NormalizeDegrees(float z) {
    float r = std::fmod(z, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    if (r >= 360.0f)
        r -= 360.0f;
    return r;
}

int LandingWedge(const std::vector<float>& startAngles, float z) {
    const int n = static_cast<int>(startAngles.size());
    float a = NormalizeDegrees(z) - 180.0f;
    if (a < 0.0f)
        a += 360.0f;
    for (int i = 0; i < n - 1; ++i)
        if (a <= -startAngles[static_cast<std::size_t>(i + 1)])
            return i;
    return std::max(0, n - 1);
}

}  // namespace Ombrel::Model::Gameplay
