/*
 * Filters an authored haptic number through the none value, the valid range and the player's
 * setting, then hands it to the haptics service.
 */
#include "game/actors/HapticFeedback.h"

#include <string>

#include "engine/core/Failure.h"
#include "engine/services/HapticPattern.h"
#include "engine/services/Services.h"
#include "game/core/GameModel.h"

namespace game {

void HapticFeedback::Trigger(int hapticType) {
    if (hapticType == kNone) return;
    // Keeps the cast below within the enum's range.
    if (hapticType < static_cast<int>(eng::HapticPattern::Selection) ||
        hapticType > static_cast<int>(eng::HapticPattern::HeavyImpact)) {
        eng::Warn("HapticFeedback", "unknown haptic type " + std::to_string(hapticType), "no vibration");
        return;
    }
    // Without a game model there is no setting to consult, and the pattern plays.
    if (GameModel* model = GameModel::Instance()) {
        if (model->GetBoolParam(GameParams::VibrationDisabled).Value()) return;
    }
    eng::Services::Haptics().Play(static_cast<eng::HapticPattern>(hapticType));
}

}  // namespace game
