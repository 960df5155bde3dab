#pragma once
// A value between a minimum and a maximum, shown by a fill rect (and optionally a handle) and set
// by pressing or dragging along it. Health bars use it without interaction.

#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Fields;
class RectTransform;

enum class SliderDirection : int {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3,
};

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    float Value() const { return _value; }
    /// Clamped to [min, max] (rounded with whole numbers); publishes onValueChanged on change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    /// 0 at min, 1 at max (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    const EventStream<float>& OnValueChanged() const { return _onValueChanged; }

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection direction);
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnCreate() override;
    void Reflect(Fields& f) override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fillRect;    ///< Its anchors span 0..value along the direction.
    Ref<RectTransform> _handleRect;  ///< Its anchors sit at the value.
    EventStream<float> _onValueChanged;
};

}  // namespace eng
