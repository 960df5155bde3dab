#pragma once
// Clips the graphics of its object and everything below it to its rectangle (the viewport of a
// scroll view). Clipping applies to drawing and to hit testing alike.

#include "engine/core/Component.h"

namespace eng {

class RectMask2D final : public Component {
public:
    void OnCreate() override;
};

}  // namespace eng
