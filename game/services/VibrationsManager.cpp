/*
 * Filters haptic requests by the player's vibration switch and passes the rest to the haptics
 * service. The named patterns go through TriggerHapticType, which also checks the range, while the
 * plain vibrations go through Vibrate. One subscription copies the stored switch into a flag that
 * both paths test.
 */
#include "game/services/VibrationsManager.h"

#include <string>

#include "engine/core/Failure.h"
#include "engine/services/HapticPattern.h"
#include "engine/services/Services.h"
#include "game/core/GameModel.h"

namespace game {

void VibrationsManager::OnCreate() {
    FollowVibrationSwitch();
}

void VibrationsManager::OnDestroy() {
    // The subscribed lambda captures this, so it must not outlive the manager.
    _subscriptions.Clear();
    Singleton<VibrationsManager>::OnDestroy();
}

void VibrationsManager::FollowVibrationSwitch() {
    if (_followsSwitch) return;
    GameModel* model = GameModel::Instance();
    if (!model) return;
    // Set only after a model is found, so that OnStart can try again when OnCreate came too early.
    _followsSwitch = true;
    model->GetBoolParam(GameParams::VibrationDisabled)
        .Subscribe([this](const bool& disabled) { _vibrationDisabled = disabled; })
        .AddTo(_subscriptions);
}

void VibrationsManager::TriggerOnScene(int hapticType) {
    if (hapticType == kNone) return;  // no scene search for what asks for nothing
    if (VibrationsManager* manager = Instance()) manager->TriggerHapticType(hapticType);
}

void VibrationsManager::TriggerHapticType(int hapticType) {
    // kNone is tested before the range: as -1 it would otherwise fall below Selection and raise a
    // warning. While vibration is off, unknown numbers are dropped without a warning too.
    if (hapticType == kNone || _vibrationDisabled) return;
    // Keeps the cast below within the known patterns: 6 is played, 7 warns and plays nothing.
    if (hapticType < static_cast<int>(HapticTypes::Selection) ||
        hapticType > static_cast<int>(HapticTypes::HeavyImpact)) {
        eng::Warn("VibrationsManager", "unknown haptic type " + std::to_string(hapticType), "no vibration");
        return;
    }
    eng::Services::Haptics().Play(static_cast<eng::HapticPattern>(hapticType));
}

void VibrationsManager::Vibrate() {
    if (!_vibrationDisabled) eng::Services::Haptics().Vibrate();
}

void VibrationsManager::TriggerDefault() {
    Vibrate();
}
void VibrationsManager::TriggerMediumVibration() {
    Vibrate();
}
void VibrationsManager::TriggerLightVibration() {
    TriggerHapticType(HapticTypes::Selection);
}
void VibrationsManager::TriggerLightAndHeavyVibration() {
    TriggerHapticType(HapticTypes::Success);
}
void VibrationsManager::TriggerHeavyAndMediumVibration() {
    TriggerHapticType(HapticTypes::Warning);
}
void VibrationsManager::TriggerMediumHeavyHeavyLightVibration() {
    TriggerHapticType(HapticTypes::Failure);
}
void VibrationsManager::TriggerLightImpact() {
    TriggerHapticType(HapticTypes::LightImpact);
}
void VibrationsManager::TriggerMediumImpact() {
    TriggerHapticType(HapticTypes::MediumImpact);
}
void VibrationsManager::TriggerHeavyImpact() {
    TriggerHapticType(HapticTypes::HeavyImpact);
}

}  // namespace game
