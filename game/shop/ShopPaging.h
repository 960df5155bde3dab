// The page arithmetic of the shop's horizontal scroll view: which page a scroll position shows,
// where a page sits, and where a swipe or an arrow leads. Pages wrap around at both ends. With no
// pages there is nowhere to go: every answer is page 0 and nothing moves.
#pragma once

namespace game {

struct ShopPaging {
    /// (page + delta) wrapped into 0 .. pages - 1; 0 when pages < 1.
    static int Wrap(int page, int delta, int pages);
    /// The page under a normalized x (0 .. 1): x * (pages - 1) rounded, halves to even, clamped.
    static int PageAt(float normalizedX, int pages);
    /// The normalized x of a page: page / (pages - 1), or 0 with fewer than 2 pages.
    static float PositionOf(int page, int pages);
    /// Where a released drag sticks: a slow one (|velocityX| < threshold) back to the active page,
    /// a fast one to the neighbour against the motion (content moving right shows the page to the
    /// left), wrapped.
    static int DragTarget(int activePage, float velocityX, float velocityThreshold, int pages);
};

}  // namespace game
