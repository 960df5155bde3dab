#pragma once
// A coloured shape: rectangle, rounded rectangle, circle or one of the procedural icons. In filled
// mode only a fraction of it shows (health bars, reload timers): horizontally, vertically, or as a
// radial wedge sweeping around the centre.

#include "engine/ui/Graphic.h"
#include "engine/ui/ImageShape.h"

namespace eng {

class Fields;

enum class ImageType : int {
    Simple = 0,
    Filled = 1,
};

enum class FillMethod : int {
    Horizontal = 0,  ///< Origin 0 = left, 1 = right.
    Vertical = 1,    ///< Origin 0 = bottom, 1 = top.
    Radial360 = 2,   ///< Origin 0 = bottom, 1 = right, 2 = top, 3 = left.
};

class Image final : public Graphic {
public:
    ImageShape Shape() const { return _shape; }
    void SetShape(ImageShape shape) { _shape = shape; }
    float CornerRadius() const { return _cornerRadius; }
    void SetCornerRadius(float radius) { _cornerRadius = radius; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    /// The visible fraction in filled mode, clamped to 0..1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);

    void Populate(UiMeshWriter& writer) override;
    void Reflect(Fields& f) override;

private:
    ImageShape _shape = ImageShape::Rectangle;
    float _cornerRadius = 16.0f;   ///< Local units; clamped to half the shorter side.
    bool _preserveAspect = false;  ///< Circles and icons keep a square in the middle of the rect.
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;  ///< Radial360 only.
    float _fillAmount = 1.0f;    ///< 0..1
};

}  // namespace eng
