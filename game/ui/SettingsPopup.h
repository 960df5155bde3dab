// The settings popup: vibration, sound and the low-frame-rate mode, each a
// stored game parameter that the toggle inverts and then follows.
#pragma once

#include "engine/core/Ref.h"
#include "game/core/GameParams.h"
#include "game/ui/PopupBase.h"

namespace eng {
class Button;
}

namespace game {

class ToggleButton;

class SettingsPopup : public PopupBase {
public:
    void OnCreate() override;
    void Reflect(eng::Fields& f) override;
    /// Reports the popup's own name, then "Settings".
    void OnOpened() override;

    void OnVibrationDisableButtonPressed();
    void OnSoundDisableButtonPressed();
    void OnFPSButtonPressed();

private:
    void Invert(GameParams param, const char* elementName);
    void Follow(GameParams param, eng::Ref<ToggleButton>& toggle);
    void Wire(eng::Ref<ToggleButton>& toggle, void (SettingsPopup::*handler)());

    eng::Ref<eng::Button> _resetButton;  ///< Hidden; it has no action.
    eng::Ref<ToggleButton> _disableVibrationButton;
    eng::Ref<ToggleButton> _disableSoundButton;
    eng::Ref<ToggleButton> _fpsButton;
};

}  // namespace game
