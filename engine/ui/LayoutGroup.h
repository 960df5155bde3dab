#pragma once
// Stacks the active children of its object in a row or a column, in hierarchy order, with padding
// and spacing: lists in the debug menu, rows of shop tiles, pages side by side in a scroll view.
// Each child keeps its own size (its sizeDelta) unless the group controls the cross-axis size;
// with fitContent the group's own length along the axis grows to hold every child, as scroll
// content must. Arranged during the canvas layout, before the children are synced.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/ui/Text.h"

namespace eng {

class Fields;
class RectTransform;

enum class LayoutAxis : int {
    Horizontal = 0,  ///< Left to right.
    Vertical = 1,    ///< Top to bottom.
};

/// Space kept free inside the group's edges, local units.
struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Reflect(Fields& f);
};

class LayoutGroup final : public Component {
public:
    LayoutAxis Axis() const { return _axis; }
    void SetAxis(LayoutAxis axis) { _axis = axis; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    const LayoutPadding& Padding() const { return _padding; }
    void SetPadding(const LayoutPadding& padding) { _padding = padding; }
    /// Where the stack sits inside the padded rect, both along and across the axis.
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    /// Children are stretched across the axis to the padded rect.
    bool ControlCrossSize() const { return _controlCrossSize; }
    void SetControlCrossSize(bool on) { _controlCrossSize = on; }
    /// The group's own length along the axis follows its content.
    bool FitContent() const { return _fitContent; }
    void SetFitContent(bool on) { _fitContent = on; }

    /// Places the children; the canvas calls this each layout, tests may call it directly.
    void Arrange();

    void Reflect(Fields& f) override;

private:
    LayoutAxis _axis = LayoutAxis::Vertical;
    float _spacing = 0;
    LayoutPadding _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    bool _controlCrossSize = false;
    bool _fitContent = false;
};

}  // namespace eng
