// layout_group.cpp -- column, row and grid placement.
#include "engine/ui/layout_group.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine::ui {

namespace {

// Each axis is decided separately, and 0 counts as a real preferred size; only negative values
// fall back to the child's current size.
Vector2 PreferredOf(const RectTransform& child) {
    Vector2 size = child.Size();
    if (auto* e = child.GetObject().GetComponent<LayoutElement>()) {
        if (e->preferredWidth >= 0)
            size.x = e->preferredWidth;
        if (e->preferredHeight >= 0)
            size.y = e->preferredHeight;
    }
    return size;
}

float FlexibleOf(const RectTransform& child, bool vertical) {
    if (auto* e = child.GetObject().GetComponent<LayoutElement>()) {
        return vertical ? e->flexibleHeight : e->flexibleWidth;
    }
    return -1.0f;
}

// Alignment as fractions: x 0 left .. 1 right, y 0 top .. 1 bottom.
Vector2 AlignmentFractions(TextAnchor a) {
    // Reads the enum as a 3 x 3 table stored row by row. Value 5 gives column 2 and row 1, so
    // fractions (1, 0.5). Reordering TextAnchor would break this.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Places `child` with its top-left corner at (x, y) from the parent's top-left, y down.
void Place(RectTransform& child, float x, float y, Vector2 size) {
    // With both anchors on one point, sizeDelta is the full size. The position refers to the
    // pivot: a 100 x 40 child with a centred pivot placed at (10, 20) gets (60, -40). Anchors set
    // on the child beforehand are overwritten.
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {x + child.pivot.x * size.x, -y - (1.0f - child.pivot.y) * size.y};
}

}  // namespace

// Returns pointers in sibling order, which is the order of placement. Testing ActiveSelf() lets
// children count even while the container itself is inactive.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    const Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        SceneObject& o = t.GetChild(i)->GetObject();
        if (!o.ActiveSelf())
            continue;
        auto* rt = o.GetComponent<RectTransform>();
        if (rt == nullptr)
            continue;
        if (auto* e = o.GetComponent<LayoutElement>(); e != nullptr && e->ignoreLayout)
            continue;
        out.push_back(rt);
    }
    return out;
}

// Sizes add up along the main axis, while the largest child decides the other. Heights 50 and 30
// with spacing 10 and 5 of padding at top and bottom need 100.
Vector2 LinearLayoutGroup::PreferredSize() const {
    auto children = Children();
    float along = 0.0f, across = 0.0f;
    for (RectTransform* c : children) {
        Vector2 p = PreferredOf(*c);
        along += _vertical ? p.y : p.x;
        across = std::max(across, _vertical ? p.x : p.y);
    }
    if (children.size() > 1)
        along += spacing * static_cast<float>(children.size() - 1);
    return _vertical ? Vector2{across + padding.left + padding.right,
                               along + padding.top + padding.bottom}
                     : Vector2{along + padding.left + padding.right,
                               across + padding.top + padding.bottom};
}

// Works in two passes: the first adds up preferred sizes and flexible weights, the second places
// the children, since each share of the spare room depends on the totals. Both axes use the same
// code, with "along" being the stacking direction.
void LinearLayoutGroup::Layout() {
    auto* self = GetObject().GetComponent<RectTransform>();
    if (self == nullptr)
        return;
    auto children = Children();
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());
    Vector2 area = self->Size();
    float innerW = area.x - padding.left - padding.right;
    float innerH = area.y - padding.top - padding.bottom;
    float innerAlong = _vertical ? innerH : innerW;
    float innerAcross = _vertical ? innerW : innerH;
    bool controlAlong = _vertical ? childControlHeight : childControlWidth;
    bool controlAcross = _vertical ? childControlWidth : childControlHeight;
    bool expandAlong = _vertical ? childForceExpandHeight : childForceExpandWidth;
    bool expandAcross = _vertical ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vector2> sizes;
    float used = 0.0f, flexTotal = 0.0f;
    for (RectTransform* c : children) {
        Vector2 p = PreferredOf(*c);
        sizes.push_back(p);
        used += _vertical ? p.y : p.x;
        float flex = FlexibleOf(*c, _vertical);
        // An explicit positive weight wins; otherwise force expand gives the child a weight of 1.
        // The second pass must use the same rule, or the shares would not add up to the spare
        // room.
        flexTotal += flex > 0 ? flex : (expandAlong ? 1.0f : 0.0f);
    }
    float gaps = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0.0f;
    // Negative when the children do not fit. They are not shrunk then: they begin at the padding
    // and run over the far end.
    float spare = innerAlong - used - gaps;
    Vector2 align = AlignmentFractions(childAlignment);
    float start = 0.0f;
    // Alignment matters only while nobody takes the spare room. With 300 inside, 200 used and 20
    // of gaps, 80 is left: a fraction of 0.5 starts at 40, but flexible children absorb the 80 and
    // start at 0.
    if (!(controlAlong && flexTotal > 0 && spare > 0)) {
        float fraction = _vertical ? align.y : align.x;
        start = std::max(0.0f, spare) * fraction;
    }
    float cursor = start;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 size = sizes[i];
        // These refer to the local `size`, so changes through them reach Place() and the cursor
        // step.
        float& alongSize = _vertical ? size.y : size.x;
        float& acrossSize = _vertical ? size.x : size.y;
        if (controlAlong && spare > 0 && flexTotal > 0) {
            float flex = FlexibleOf(*children[i], _vertical);
            float share = flex > 0 ? flex : (expandAlong ? 1.0f : 0.0f);
            // Spare room is added on top of the preferred size. A spare 90 with weights 1 and 2
            // adds 30 and 60.
            alongSize += spare * share / flexTotal;
        }
        // Needs both flags; otherwise the child keeps its preferred size across and is shifted by
        // the alignment. Place() writes the size in either case.
        if (controlAcross && expandAcross)
            acrossSize = innerAcross;
        float acrossFraction = _vertical ? align.x : align.y;
        float acrossOffset = (innerAcross - acrossSize) * acrossFraction;
        if (_vertical) {
            Place(*children[i], padding.left + acrossOffset, padding.top + cursor, size);
        } else {
            Place(*children[i], padding.left + cursor, padding.top + acrossOffset, size);
        }
        cursor += alongSize + spacing;
    }
}

int GridLayoutGroup::ColumnCount(int childCount) const {
    if (constraint == GridConstraint::FixedColumnCount)
        return std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so that the children fit in the given rows: 7 children in 2 rows need (7 + 1)
        // / 2 = 4 columns.
        return std::max(1, (childCount + rows - 1) / rows);
    }
    auto* self = GetObject().GetComponent<RectTransform>();
    float width = self != nullptr ? self->Size().x - padding.left - padding.right : cellSize.x;
    // A row of n cells has only n - 1 gaps, so one spacing is added to the width before dividing.
    // At width 320, cell 100 and spacing 10, 330 / 110 gives 3 columns; without it the third would
    // be lost. A width too small for one cell still gives 1.
    int columns = static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x)));
    return std::max(1, columns);
}

Vector2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(Children().size());
    int columns = ColumnCount(n);
    // An empty grid has no rows, but its width still includes one column, because ColumnCount()
    // returns at least 1.
    int rows = n > 0 ? (n + columns - 1) / columns : 0;
    return {
        padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x,
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Layout() {
    auto children = Children();
    int columns = ColumnCount(static_cast<int>(children.size()));
    // Fills row by row, even with a fixed row count: 7 children in 2 rows go 4 and 3, and index 5
    // lands in column 1 of row 1. Each child takes cellSize, whatever its LayoutElement prefers.
    for (std::size_t i = 0; i < children.size(); ++i) {
        int col = static_cast<int>(i) % columns;
        int row = static_cast<int>(i) / columns;
        Place(*children[i], padding.left + col * (cellSize.x + spacing.x),
              padding.top + row * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace engine::ui
