// The texts the level screens show: world-level-stage progress and the play time.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Text;
}

namespace game {

/// "2-5-1": world, level and stage in decimal.
std::string FormatProgress(int world, int level, int stage);
/// "m:ss" with whole minutes and two-digit seconds: 0 -> "0:00", 3725 -> "62:05" (negative reads 0).
std::string FormatPlayTime(int seconds);
/// Keeps label on the current world, level and stage from now on, whether or not it is shown.
void BindProgressLabel(const eng::Ref<eng::Text>& label, eng::SubscriptionGroup& subscriptions);

}  // namespace game
