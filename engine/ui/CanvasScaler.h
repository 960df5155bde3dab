#pragma once
// Chooses how many window pixels one canvas unit covers. "Scale with screen size" lays the UI out
// for a reference resolution and scales it to the window, blending between matching the width and
// matching the height in log space, so a phone-shaped layout keeps its proportions on any window.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace eng {

class Fields;

enum class CanvasScaleMode : int {
    ConstantPixelSize = 0,  ///< One unit is ScaleFactor pixels.
    ScaleWithScreenSize = 1,
};

class CanvasScaler final : public Component {
public:
    CanvasScaleMode ScaleMode() const { return _uiScaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _uiScaleMode = mode; }
    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 size) { _referenceResolution = size; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    float ConstantScaleFactor() const { return _scaleFactor; }
    void SetConstantScaleFactor(float scale) { _scaleFactor = scale; }

    /// Window pixels per canvas unit for a window of this size (pixels); always > 0.
    float ComputeScale(Vector2 screenSize) const;

    void Reflect(Fields& f) override;

private:
    CanvasScaleMode _uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080.0f, 1920.0f};  ///< Canvas units the layout was made for.
    float _matchWidthOrHeight = 0.0f;                ///< 0 matches the width, 1 the height.
    float _scaleFactor = 1.0f;                       ///< ConstantPixelSize only. [Limit: > 0]
};

}  // namespace eng
