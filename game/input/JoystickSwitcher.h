// Shows one of several authored joystick kinds and publishes the active one.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/joystick/Joystick.h"
#include "engine/rx/ObservableValue.h"
#include "game/input/JoystickTypes.h"

namespace game {

/// One authored joystick kind: the object shown for it and its control.
struct JoystickConfig {
    JoystickTypes Type = JoystickTypes::None;
    eng::Ref<eng::GameObject> Root;
    eng::Ref<eng::Joystick> Joystick;

    void Reflect(eng::Fields& f);
};

class JoystickSwitcher : public eng::Component {
public:
    /// The active joystick, or nullptr when the kind shown has none.
    const eng::ReadOnlyObservableValue<eng::Ref<eng::Joystick>>& Joystick() const { return _joystick; }
    /// Shows each config's root exactly when its type matches; the last matching config's joystick
    /// becomes the active one, none when nothing matches.
    void SetJoystickType(JoystickTypes type);
    /// The kind shown now.
    JoystickTypes Type() const { return _type; }

    void OnCreate() override;
    void Reflect(eng::Fields& f) override;

private:
    JoystickTypes _defaultType = JoystickTypes::None;
    std::vector<JoystickConfig> _joystickConfigs;
    eng::ObservableValue<eng::Ref<eng::Joystick>> _joystick;
    JoystickTypes _type = JoystickTypes::None;
};

}  // namespace game
