/*
 * Remembers the last accepted screen size, so that a caller can act on changes alone or take the
 * size regardless.
 */
#include "game/camera/ScreenSizeWatch.h"

#include <sstream>

namespace game {

std::optional<eng::Vector2Int> ScreenSizeWatch::TakeIfChanged(const eng::Vector2Int& screen) {
    if (screen.x == _prev.x && screen.y == _prev.y) return std::nullopt;
    return Take(screen);
}

std::optional<eng::Vector2Int> ScreenSizeWatch::Take(const eng::Vector2Int& screen) {
    // A rejected size leaves _prev alone: 1080x1920, then 0x0, then 1080x1920 reports no change.
    if (screen.x <= 0 || screen.y <= 0) return std::nullopt;
    _prev = screen;
    return screen;
}

std::string ScreenSizeWatch::Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace game
