// Easing kinds of tweens: how a tween's linear progress maps onto the change of
// its value. Authored as integers, so the order below is fixed; new kinds go at
// the end.
#pragma once

#include <cstdint>

namespace eng {

enum class Ease : int32_t {
    Unset =
        0,  ///< Not chosen: tweens use their default (OutQuad); authored fields read it as "use the curve".
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct Easing {
    /// The ease a tween uses when none is set.
    static constexpr Ease Default = Ease::OutQuad;

    /// Eased progress for linear progress t: exactly 0 at t <= 0 and 1 at t >= 1. Back and elastic
    /// kinds leave [0, 1] in between. Unset and unknown values ease as Default.
    static float Evaluate(Ease ease, float t);
};

}  // namespace eng
