/*
 * Maps between page numbers and normalized scroll positions, without keeping state.
 */
#include "game/shop/ShopPaging.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace game {

int ShopPaging::Wrap(int page, int delta, int pages) {
    if (pages < 1) return 0;
    // The remainder keeps the sign of its left operand: page 0, delta -1, 3 pages gives -1, then
    // 2.
    const int target = (page + delta) % pages;
    return target < 0 ? target + pages : target;
}

int ShopPaging::PageAt(float normalizedX, int pages) {
    if (pages < 2 || !std::isfinite(normalizedX)) return 0;
    // With 3 pages, 0.3 gives 0.6 and page 1; overscroll to 1.5 gives 3, clamped to 2.
    const int page = eng::Mathf::RoundToEven(normalizedX * static_cast<float>(pages - 1));
    return std::clamp(page, 0, pages - 1);
}

float ShopPaging::PositionOf(int page, int pages) {
    if (pages < 2) return 0;
    return static_cast<float>(page) / static_cast<float>(pages - 1);
}

int ShopPaging::DragTarget(int activePage, float velocityX, float velocityThreshold, int pages) {
    if (pages < 1) return 0;
    if (std::abs(velocityX) < velocityThreshold) return activePage;
    return Wrap(activePage, velocityX > 0 ? -1 : 1, pages);
}

}  // namespace game
