// layout_group.h -- containers that place their active children in a column, a row
// or a grid. Children may carry a LayoutElement for their preferred size or to opt
// out. Layout runs once a frame before drawing (UiSystem::RunLayout).
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1.0f;  // -1: the child's own size
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;  // > 0 shares the spare room
    float flexibleHeight = -1.0f;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    virtual void Layout() = 0;
    // The size the content needs (for content that sizes to fit).
    virtual Vector2 PreferredSize() const = 0;

protected:
    std::vector<RectTransform*> Children() const;
};

// A column (vertical) or row (horizontal).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;   // set the children's widths
    bool childControlHeight = false;  // set the children's heights
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Layout() override;
    Vector2 PreferredSize() const override;

protected:
    explicit LinearLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    bool _vertical;
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Layout() override;
    Vector2 PreferredSize() const override;
    int ColumnCount(int childCount) const;
};

// Sizes its own rect to its layout group's preferred size on the chosen axes
// (scroll contents).
class ContentSizeFitter final : public Component {
public:
    bool fitHorizontal = false;
    bool fitVertical = true;
};

}  // namespace engine::ui
