// Haptic feedback for the whole game, silent while the player has vibration switched off. Callers
// either name a haptic kind (actors hit or killed, breakables, pickups, the drawing input) or use
// one of the fixed patterns below.
#pragma once

#include "engine/rx/SubscriptionGroup.h"
#include "engine/services/HapticPattern.h"
#include "game/core/Singleton.h"

namespace game {

class VibrationsManager : public Singleton<VibrationsManager> {
public:
    /// The haptic kinds, numbered as authored data stores them: the engine's patterns.
    using HapticTypes = eng::HapticPattern;
    /// An authored kind that asks for nothing.
    static constexpr int kNone = -1;

    void OnCreate() override;
    void OnStart() override { FollowVibrationSwitch(); }
    void OnDestroy() override;

    /// TriggerHapticType on the scene's manager; nothing when the scene has none.
    static void TriggerOnScene(int hapticType);

    /// Plays an authored kind: kNone is nothing, a number outside 0..6 is ignored with a warning.
    void TriggerHapticType(int hapticType);
    void TriggerHapticType(HapticTypes hapticType) { TriggerHapticType(static_cast<int>(hapticType)); }

    void TriggerDefault();                         ///< The platform's plain vibration.
    void TriggerMediumVibration();                 ///< The haptics library's plain vibration.
    void TriggerLightVibration();                  ///< Selection.
    void TriggerLightAndHeavyVibration();          ///< Success.
    void TriggerHeavyAndMediumVibration();         ///< Warning.
    void TriggerMediumHeavyHeavyLightVibration();  ///< Failure.
    void TriggerLightImpact();
    void TriggerMediumImpact();
    void TriggerHeavyImpact();

    bool IsVibrationDisabled() const { return _vibrationDisabled; }

private:
    void FollowVibrationSwitch();
    void Vibrate();

    bool _vibrationDisabled = false;
    bool _followsSwitch = false;
    eng::SubscriptionGroup _subscriptions;
};

}  // namespace game
