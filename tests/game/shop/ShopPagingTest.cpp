// Where a swipe or an arrow leads with several pages, one page and none.
#include <gtest/gtest.h>

#include "game/shop/ShopPaging.h"

namespace game {
namespace {

TEST(ShopPagingTest, SwipesAndArrowsWrapAroundAndGoNowhereWithoutPages) {
    struct Case {
        const char* what;
        int pages, active;
        float velocity;
        int target;
    };
    // The speed has to reach the threshold in either direction to turn a page, so 9.9 stays. A
    // negative velocity leads to the next page and a positive one to the previous.
    const float threshold = 10;
    const Case swipes[] = {
        {"slow drag stays", 3, 1, 9.9f, 1},
        {"fast drag left shows the next page", 3, 1, -50, 2},
        {"fast drag right shows the previous page", 3, 1, 50, 0},
        {"past the last page wraps to the first", 3, 2, -50, 0},
        {"before the first page wraps to the last", 3, 0, 50, 2},
        {"one page: any swipe stays", 1, 0, -50, 0},
        {"no pages: nowhere to go", 0, 0, -50, 0},
    };
    for (const Case& c : swipes)
        EXPECT_EQ(ShopPaging::DragTarget(c.active, c.velocity, threshold, c.pages), c.target) << c.what;

    struct Arrow {
        int pages, active, delta, target;
    };
    // Steps wrap in both directions: from page 0 of 3 by -1 gives 2, and from page 1 of 4 by -5
    // gives -4, which wraps to 0. No pages gives 0, where a plain remainder would divide by zero.
    const Arrow arrows[] = {{3, 0, 1, 1}, {3, 2, 1, 0},  {3, 0, -1, 2}, {4, 1, -5, 0},
                            {1, 0, 1, 0}, {1, 0, -1, 0}, {0, 0, 1, 0},  {0, 0, -1, 0}};
    for (const Arrow& a : arrows)
        EXPECT_EQ(ShopPaging::Wrap(a.active, a.delta, a.pages), a.target)
            << a.pages << " pages, from " << a.active << " by " << a.delta;
}

TEST(ShopPagingTest, PagePositionsAndThePageUnderTheView) {
    // The position is the page divided by the last page's index: page 1 of 5 is 1/4. With one page
    // that divisor would be 0, so the position is fixed at 0.
    EXPECT_FLOAT_EQ(ShopPaging::PositionOf(0, 3), 0);
    EXPECT_FLOAT_EQ(ShopPaging::PositionOf(2, 3), 1);
    EXPECT_FLOAT_EQ(ShopPaging::PositionOf(1, 5), 0.25f);
    EXPECT_FLOAT_EQ(ShopPaging::PositionOf(0, 1), 0) << "a single page sits at the start";
    EXPECT_FLOAT_EQ(ShopPaging::PositionOf(0, 0), 0);
    // The reverse mapping scales by the last index and rounds: 0.74 * 2 = 1.48 gives page 1, 0.76
    // * 2 = 1.52 gives page 2.
    EXPECT_EQ(ShopPaging::PageAt(0.74f, 3), 1);
    EXPECT_EQ(ShopPaging::PageAt(0.76f, 3), 2);
    // 0.25 * 2 is exactly 0.5 and goes down to 0, while 0.75 * 2 is 1.5 and goes up to 2.
    EXPECT_EQ(ShopPaging::PageAt(0.25f, 3), 0) << "halves go to even";
    EXPECT_EQ(ShopPaging::PageAt(0.75f, 3), 2) << "halves go to even";
    // A view pulled beyond the end would come to 3 and is held at the last page, 2.
    EXPECT_EQ(ShopPaging::PageAt(1.5f, 3), 2);
    EXPECT_EQ(ShopPaging::PageAt(0.9f, 1), 0);
    EXPECT_EQ(ShopPaging::PageAt(0.9f, 0), 0);
}

}  // namespace
}  // namespace game
