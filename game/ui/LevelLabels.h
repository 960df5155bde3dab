// The texts the level screens show: the level the player is on and the play time.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/rx/SubscriptionGroup.h"

namespace eng {
class Text;
}

namespace game {

/// "m:ss" with whole minutes and two-digit seconds: 0 -> "0:00", 3725 -> "62:05" (negative reads 0).
std::string FormatPlayTime(int seconds);
/// "5" for stored progress 4: the 1-based level, as the main menu shows it.
std::string FormatLevel(int progress);
/// "LEVEL 5" for stored progress 4: the main menu's title of the level.
std::string FormatLevelTitle(int progress);
/// Keeps label on the level the player is on from now on, whether or not it is shown. The world,
/// level and stage parameters never advance, so the label follows the stored progress.
void BindProgressLabel(const eng::Ref<eng::Text>& label, eng::SubscriptionGroup& subscriptions,
                       std::string (*format)(int progress) = FormatLevel);

}  // namespace game
