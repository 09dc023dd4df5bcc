// figure_row.h -- what both figure carousels share: the zoom of a figure by its
// distance from the centre, and the selection that follows the snap index.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace Ombrel::UI {

// 1 at the centre, falling to 0 at `maxDist`.
inline float FigureZoom(float containerX, float figureX, float maxDist) {
    return 1.0f - std::min(1.0f, std::abs(containerX + figureX) / maxDist);
}

// How much of a figure's look is left as a swipe carries it past its neighbours' place:
// 1 up to `rest` from the row's centre, falling to 0 where its outer edge (`halfWidth`
// from its middle) would meet the row's edge (`halfRow` from the centre), so the edge
// never cuts a figure that can be seen.
inline float EdgeFade(float distance, float rest, float halfWidth, float halfRow) {
    if (halfRow <= 0.0f)
        return 1.0f;  // a row without a size of its own has no edge
    const float end = std::max(rest + 1.0f, halfRow - halfWidth);
    return std::clamp((end - distance) / (end - rest), 0.0f, 1.0f);
}

// A figure's reach past its own rect (badges, a held weapon), as a share of its half width.
inline constexpr float kFigureReach = 1.2f;

// The index of the figure nearest the centre of a row of `count`, as the selection
// update counts it.
inline int CentredFigure(float containerX, float separation, int count) {
    const int s = static_cast<int>(std::floor(0.5f - containerX / separation));
    return std::clamp(s, 0, std::max(0, count - 1));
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

// The figure at `i` of a row, or null past either end or once it is gone.
template <class Figure>
Figure* FigureAt(const std::vector<engine::Handle<Figure>>& figures, int i) {
    if (i < 0 || i >= static_cast<int>(figures.size()))
        return nullptr;
    return figures[static_cast<std::size_t>(i)].Get();
}

// FollowSnapIndex over a row of figures that have Selected() and Deselected().
template <class Figure, class Announce>
void FollowSnapIndexOf(const std::vector<engine::Handle<Figure>>& figures, int& selected,
                       int snapIndex, float containerX, float separation, Announce announce) {
    FollowSnapIndex(
        selected, snapIndex, containerX, separation,
        [&](int i) {
            if (Figure* f = FigureAt(figures, i))
                f->Deselected();
        },
        [&](int i) {
            if (Figure* f = FigureAt(figures, i))
                f->Selected();
        },
        announce);
}

// The index of the figure a touch ended on inside the row `own`, or -1. A touch on
// something drawn over the row (a popup, its backdrop) is not the row's.
template <class Figure>
int TappedFigure(const engine::ui::UiSystem& ui, const engine::ui::RectTransform* own,
                 const std::vector<engine::Handle<Figure>>& figures) {
    const engine::Input* input = ui.GetInput();
    if (!input || !own || input->Touches().empty())
        return -1;
    const engine::Touch& touch = input->Touches().front();
    if (touch.phase != engine::TouchPhase::Ended || !own->ContainsScreenPoint(touch.position) ||
        ui.IsOverHigherCanvas(touch.position, own->GetObject()))
        return -1;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        Figure* f = figures[i].Get();
        if (f && f->RectTransform && f->RectTransform->ContainsScreenPoint(touch.position))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace Ombrel::UI
