#pragma once
// Base of everything a canvas draws (Image, Text): a colour, whether it catches pointers, and the
// geometry it emits into the canvas's draw list. A Graphic keeps a RectTransform on its object.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace eng {

class Canvas;
class Fields;
class RectTransform;
class UiMeshWriter;

class Graphic : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    /// Whether pointers stop at this graphic (hit testing); drawing does not depend on it.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// A run-time multiplier of the colour, set by Button/Toggle/Slider state transitions.
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& tint) { _tint = tint; }

    RectTransform& GetRectTransform() const;
    /// The root canvas this graphic is drawn by, or nullptr outside any canvas.
    Canvas* GetCanvas() const;

    /// Emits this graphic's geometry in its local space; the writer already holds its placement,
    /// final colour and clip.
    virtual void Populate(UiMeshWriter& writer) = 0;

    void OnCreate() override;
    void Reflect(Fields& f) override;

protected:
    Graphic() = default;

    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace eng
