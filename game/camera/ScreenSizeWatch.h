// Tells the lens presets when the screen changed shape (a rotation, a resized
// or split window). A screen with a side of 0 (a minimised window) has no
// aspect: it is not taken, so the next frame asks again.
#pragma once

#include <optional>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"

namespace game {

class ScreenSizeWatch {
public:
    /// The screen size when it differs from the one last taken and has an aspect; it is taken then.
    std::optional<eng::Vector2Int> TakeIfChanged(const eng::Vector2Int& screen);
    /// The screen size when it has an aspect (taken), else nothing.
    std::optional<eng::Vector2Int> Take(const eng::Vector2Int& screen);

    /// Width over height of a screen that has an aspect.
    static float Aspect(const eng::Vector2Int& screen) {
        return static_cast<float>(screen.x) / static_cast<float>(screen.y);
    }
    /// "a..b" contains aspect, both ends included.
    static bool InRange(const eng::Vector2& range, float aspect) {
        return range.x <= aspect && aspect <= range.y;
    }
    /// A number as the presets' log lines write it.
    static std::string Number(float value);

private:
    eng::Vector2Int _prev{0, 0};  ///< Starts at 0 x 0, so the first frame always updates.
};

}  // namespace game
