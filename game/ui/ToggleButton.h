// A button with two looks: the "on" root shows while IsOn, the "off" root
// otherwise. Clicking does not flip it; its owner decides and sets IsOn.
#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class ToggleButton : public eng::Button {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

    bool IsOn() const { return _isOn; }
    /// A different value is stored and shown; the same value changes nothing.
    void SetIsOn(bool isOn);

private:
    void ApplyLook();

    eng::Ref<eng::GameObject> _onRoot;   ///< Optional.
    eng::Ref<eng::GameObject> _offRoot;  ///< Optional.
    bool _isOn = true;
};

}  // namespace game
