/*
 * Turns a window size and the scaler's settings into one scale factor, falling back to 1 when the
 * inputs give no usable result.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Fields.h"

namespace eng {

float CanvasScaler::ComputeScale(Vector2 screenSize) const {
    float scale = _scaleFactor;
    if (_uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || screenSize.x <= 0 ||
            screenSize.y <= 0)
            return 1.0f;
        // In log space doubling and halving cancel out: ratios 2 and 0.5 at match 0.5 give 1, not
        // 1.25.
        const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
        scale = std::exp2(Mathf::Lerp(logWidth, logHeight, _matchWidthOrHeight));
    }
    return scale > 0 && std::isfinite(scale) ? scale : 1.0f;
}

void CanvasScaler::Reflect(Fields& f) {
    f("uiScaleMode", _uiScaleMode);
    f("referenceResolution", _referenceResolution);
    f("matchWidthOrHeight", _matchWidthOrHeight);
    f("scaleFactor", _scaleFactor);
}

}  // namespace eng
