// An overlay painter that draws nothing: a frame that is not drawn still runs its overlays
// through one, so what they keep from frame to frame (the UI's glyph atlas) grows as it would
// if every frame were drawn, and the next drawn frame is the same picture.
#pragma once

#include "engine/render/OverlayPainter.h"

namespace eng {

class DiscardingPainter final : public OverlayPainter {
public:
    explicit DiscardingPainter(Vector2Int target) : _target(target) {}

    Vector2Int TargetSize() const override { return _target; }
    void SetGeometry(std::span<const OverlayVertex>, std::span<const uint32_t>) override {}
    void DrawRange(uint32_t, uint32_t, const OverlayTexture*, const Rect&) override {}

private:
    Vector2Int _target;
};

}  // namespace eng
