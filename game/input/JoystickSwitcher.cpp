/*
 * Switches the authored joystick roots on or off to match one requested kind, starting with the
 * default kind on creation, then publishes the control that goes with it.
 */
#include "game/input/JoystickSwitcher.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace game {

void JoystickConfig::Reflect(eng::Fields& f) {
    f("Type", Type);
    f("Root", Root);
    f("Joystick", Joystick);
}

void JoystickSwitcher::SetJoystickType(JoystickTypes type) {
    _type = type;
    eng::Joystick* active = nullptr;
    for (const JoystickConfig& config : _joystickConfigs) {
        const bool match = config.Type == type;
        if (eng::GameObject* root = config.Root.Get()) root->SetActive(match);
        if (match) active = config.Joystick.Get();
    }
    // Published after the loop, so subscribers find the roots already switched.
    _joystick.SetValue(active);
}

void JoystickSwitcher::OnCreate() {
    SetJoystickType(_defaultType);
}

void JoystickSwitcher::Reflect(eng::Fields& f) {
    f("_defaultType", _defaultType);
    f("_joystickConfigs", _joystickConfigs);
}

}  // namespace game
