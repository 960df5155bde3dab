/*
 * Stacks the active children that have a RectTransform along one axis inside the padded rectangle.
 * Arrange gathers the children and sums their lengths, optionally resizes the group to that sum,
 * then walks a cursor along the axis and writes anchors, size and position to each child. Lengths
 * come from each child's sizeDelta, and the coincident anchors it is given make sizeDelta its full
 * size, so a second pass reads the same lengths.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void LayoutPadding::Reflect(Fields& f) {
    f("left", left);
    f("right", right);
    f("top", top);
    f("bottom", bottom);
}

void LayoutGroup::Reflect(Fields& f) {
    f("axis", _axis);
    f("spacing", _spacing);
    f("padding", _padding);
    f("childAlignment", _childAlignment);
    f("controlCrossSize", _controlCrossSize);
    f("fitContent", _fitContent);
}

void LayoutGroup::Arrange() {
    if (!IsActiveAndEnabled()) return;
    RectTransform& self = RectTransform::Of(GameObject());
    std::vector<RectTransform*> children;
    for (const auto& child : GameObject().Children()) {
        if (child->IsDestroyed() || !child->ActiveSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) children.push_back(rect);
    }
    const bool horizontal = _axis == LayoutAxis::Horizontal;
    const float paddingAlong = horizontal ? _padding.left + _padding.right : _padding.top + _padding.bottom;
    float total = 0;
    for (RectTransform* child : children)
        total += horizontal ? child->SizeDelta().x : child->SizeDelta().y;
    // n children have n - 1 gaps. The empty check matters because size() is unsigned and size() -
    // 1 would wrap to a huge number.
    if (!children.empty()) total += _spacing * static_cast<float>(children.size() - 1);

    if (_fitContent) {
        // Own length = content plus padding, whatever the anchors stretch.
        const Rect parent = self.ParentRect();
        Vector2 size = self.SizeDelta();
        const Vector2 span = self.AnchorMax() - self.AnchorMin();
        // sizeDelta excludes what the anchors span, so that part is subtracted: content 300,
        // padding 20, a parent 400 wide and a span of 0.5 give 320 - 200 = 120.
        if (horizontal)
            size.x = total + paddingAlong - parent.width * span.x;
        else
            size.y = total + paddingAlong - parent.height * span.y;
        self.SetSizeDelta(size);
    }

    // Read after the fit above, since a new sizeDelta changes this rectangle.
    const Rect rect = self.LocalRect();
    const Rect inner = Rect::MinMaxRect(rect.XMin() + _padding.left, rect.YMin() + _padding.bottom,
                                        rect.XMax() - _padding.right, rect.YMax() - _padding.top);
    const int align = static_cast<int>(_childAlignment);
    const float column = static_cast<float>(align % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(align / 3) * 0.5f;     // 0 top, 0.5 middle, 1 bottom
    // Distance from the inner rect's left (or top) edge to the stack's start.
    float cursor = horizontal ? (inner.width - total) * column : (inner.height - total) * row;

    for (RectTransform* child : children) {
        Vector2 size = child->SizeDelta();
        if (_controlCrossSize) {
            if (horizontal)
                size.y = inner.height;
            else
                size.x = inner.width;
        }
        // The child's rect, in the group's local space.
        float xMin, yMax;
        if (horizontal) {
            xMin = inner.XMin() + cursor;
            yMax = inner.YMax() - (inner.height - size.y) * row;
            cursor += size.x + _spacing;
        } else {
            xMin = inner.XMin() + (inner.width - size.x) * column;
            yMax = inner.YMax() - cursor;
            cursor += size.y + _spacing;
        }
        // Anchored at the group's top-left corner, so the placement does not depend on the
        // anchors the child was authored with.
        const Vector2 pivot = child->Pivot();
        // The pivot point inside the child's rect: with yMax 100, height 40 and pivot.y 0.25 it
        // sits at 100 - 0.75 * 40 = 70.
        const Vector2 pivotAt{xMin + pivot.x * size.x, yMax - (1.0f - pivot.y) * size.y};
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(size);
        child->SetAnchoredPosition(pivotAt - Vector2(rect.XMin(), rect.YMax()));
    }
}

}  // namespace eng
