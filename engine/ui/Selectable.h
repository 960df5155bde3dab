#pragma once
// Base of the interactive widgets (Button, Toggle, Slider): the interactable switch, press
// tracking and the colour tint of the target graphic (normal, pressed, disabled).
//
// Three things keep a widget from reacting, and they are told apart:
//  - not interactable (here or through a parent CanvasGroup): visible with the disabled tint, still
//    catches pointers, never fires;
//  - the component disabled: visible with its normal look, receives no events at all;
//  - the object inactive: neither drawn nor hit.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerHandlers.h"

namespace eng {

class Fields;
class Graphic;

/// Tints of the target graphic per state; multiplied with its own colour.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;  ///< Scales the chosen tint. [Limit: >= 0]

    void Reflect(Fields& f);
};

enum class SelectionState : int {
    Normal = 0,
    Pressed = 1,
    Disabled = 2,
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Interactable here, and no enabled parent CanvasGroup has interactable off.
    bool IsInteractable() const;

    /// The graphic tinted by state; defaults to a Graphic on the same object.
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);

    SelectionState CurrentState() const;
    /// A pointer pressed on this widget and has not been released or taken by a drag.
    bool IsPressed() const { return _pointerDown; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

protected:
    Selectable() = default;
    /// Re-applies the tint for the current state.
    void ApplyState();

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    bool _pointerDown = false;
};

}  // namespace eng
