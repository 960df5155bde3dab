// The stand-in for a banner advertisement: a strip across the bottom of the screen reading
// "Advertisement". It takes the touches that land on it, as a real banner would.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class BannerAd final : public Component {
public:
    /// Height of the strip in reference pixels (1080 x 1920 screen).
    static constexpr float kHeight = 170.0f;

    /// Builds the banner in the current scene.
    static BannerAd* Create();
};

}  // namespace eng
