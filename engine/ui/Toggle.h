#pragma once
// An on/off switch: each click flips IsOn. The graphic (a check mark) is shown exactly while on.

#include "engine/core/Ref.h"
#include "engine/rx/EventStream.h"
#include "engine/ui/Selectable.h"

namespace eng {

class Fields;
class Graphic;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return _isOn; }
    /// Publishes onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    const EventStream<bool>& OnValueChanged() const { return _onValueChanged; }

    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;
    void OnCreate() override;
    void Reflect(Fields& f) override;

private:
    void ShowGraphic();

    bool _isOn = true;
    Ref<Graphic> _graphic;  ///< Shown while on.
    EventStream<bool> _onValueChanged;
};

}  // namespace eng
