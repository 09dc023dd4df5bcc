// figure_row.h -- what both figure carousels share: the zoom of a figure by its
// distance from the centre, and the selection that follows the snap index.
#pragma once

#include <algorithm>
#include <cmath>

namespace Ombrel::UI {

// 1 at the centre, falling to 0 at `maxDist`.
inline float FigureZoom(float containerX, float figureX, float maxDist) {
    return 1.0f - std::min(1.0f, std::abs(containerX + figureX) / maxDist);
}

// Drops the selection while the row has drifted more than half a separation from it,
// then takes the snap index (announcing it) whenever the two differ.
template <class Deselect, class Select, class Announce>
void FollowSnapIndex(int& selected, int snapIndex, float containerX, float separation,
                     Deselect deselect, Select select, Announce announce) {
    if (selected != -1) {
        const int s = std::max(0, static_cast<int>(std::floor(0.5f - containerX / separation)));
        if (s != selected) {
            deselect(selected);
            selected = -1;
        }
    }
    if (selected != snapIndex) {
        if (selected != -1)
            deselect(selected);
        selected = snapIndex;
        select(selected);
        announce();
    }
}

}  // namespace Ombrel::UI
