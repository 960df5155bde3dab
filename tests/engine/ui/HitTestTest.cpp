// Which element a pointer lands on: the topmost raycast target, across canvases and siblings,
// skipping what does not take part in hit testing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace eng::test {
namespace {

// Two canvases at 1080 x 1920 (units are pixels):
//   Back (sort 0): Panel (full screen) > [Low (centre, 400x400), High (centre, 200x200) > Badge]
//   Front (sort 1, created first): Overlay (a 100x100 square at (100, 100) from the centre)
//   Clip (a 300x300 mask left of centre) > Clipped (extends 100 px beyond the mask's left edge)
struct Scene {
    // Held so that a case can change the sort order of the whole canvas after it was built.
    GameObject* front = nullptr;
    GameObject* back = nullptr;
    Image* panel = nullptr;
    Image* low = nullptr;
    Image* high = nullptr;
    Image* badge = nullptr;
    Image* overlay = nullptr;
    Image* clipped = nullptr;
    // The clip object carries this mask but no Image, so it cannot be hit itself.
    RectMask2D* mask = nullptr;
};

// One row of the hit table. change may be empty; it runs after the scene is built and before the
// frame that precedes the raycast.
struct HitCase {
    const char* name;
    std::function<void(Scene&)> change;
    Vector2 point;         // offset from the screen centre
    const char* expected;  // name of the hit object, "" for none
};

class HitTest : public UiFixture, public ::testing::WithParamInterface<HitCase> {
protected:
    // The creation order is part of the test. Front is made before Back, so creation order and
    // sort order disagree, and Low is made before High, so High is the later sibling. Clip comes
    // last under the panel and lies above both where they overlap.
    Scene Build() {
        Scene s;
        s.front = MakeCanvas("Front", 1);
        s.back = MakeCanvas("Back", 0);
        s.panel = &AddImage(s.back, "Panel", {0, 0}, {1080, 1920});
        s.low = &AddImage(&s.panel->GameObject(), "Low", {0, 0}, {400, 400});
        s.high = &AddImage(&s.panel->GameObject(), "High", {0, 0}, {200, 200});
        // Offset from High's centre, so the badge covers 30 to 70 on both axes. The point (40, 40)
        // hits it but misses the overlay, which starts at 50, while (90, 90) misses the badge and
        // lies in both High and the overlay.
        s.badge = &AddImage(&s.high->GameObject(), "Badge", {50, 50}, {40, 40});
        s.overlay = &AddImage(s.front, "Overlay", {100, 100}, {100, 100});
        RectTransform& clip =
            AddRect(&s.panel->GameObject(), "Clip", {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {300, 300});
        s.mask = clip.GameObject().AddComponent<RectMask2D>();
        // Centred at -300 - 100 = -400 and 300 px wide, so it covers -550 to -250. The point at
        // -350 lies inside child and mask, while the one at -500 lies in the child but outside the
        // mask.
        s.clipped = &AddImage(&clip.GameObject(), "Clipped", {-100, 0}, {300, 100});
        return s;
    }
};

// Asks two questions about the same point, which must agree: which graphic is hit, and whether the
// pointer is over the UI at all.
TEST_P(HitTest, PicksTheTopmostRaycastTarget) {
    const HitCase& c = GetParam();
    Scene scene = Build();
    if (c.change) c.change(scene);
    Frame();
    const Vector2 point = Vector2(540, 960) + c.point;
    Graphic* hit = Ui().Raycast(point);
    // No hit is turned into an empty name, so a miss and a hit go through the same comparison.
    EXPECT_EQ(hit ? hit->GameObject().Name() : std::string(), c.expected) << c.name;
    // expected is a plain char pointer; wrapping it in a string compares the text and not the
    // addresses.
    EXPECT_EQ(Events().IsPointOverUI(point), std::string(c.expected) != "") << c.name;
}

// Where several graphics cover a point, the row names the one that must win; the changes then
// remove that winner or reorder the canvases to show what lies beneath. The last point, (400,
// 700), is covered by the panel alone, so switching the panel off leaves nothing to hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"a later sibling covers an earlier one", nullptr, {0, 0}, "High"},
        HitCase{"outside the later sibling the earlier one shows", nullptr, {150, -150}, "Low"},
        HitCase{"a child is above its parent", nullptr, {40, 40}, "Badge"},
        HitCase{"the higher sort order wins whatever the creation order", nullptr, {90, 90}, "Overlay"},
        HitCase{"sort order changes are followed",
                [](Scene& s) { s.front->GetComponent<Canvas>()->SetSortOrder(-1); },
                {90, 90},
                "High"},
        HitCase{"raycastTarget off falls through",
                [](Scene& s) { s.high->SetRaycastTarget(false); },
                {0, 0},
                "Low"},
        HitCase{"a group that does not block raycasts hides its subtree",
                [](Scene& s) { s.high->GameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
                {40, 40},
                "Low"},
        HitCase{"a group with ignoreParentGroups blocks again below a pass-through group",
                [](Scene& s) {
                    // On its own this would let the pointer through everything under the panel,
                    // High and Badge included.
                    s.panel->GameObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
                    auto* g = s.high->GameObject().AddComponent<CanvasGroup>();
                    // Cuts High's group off from the panel's setting. Its own blocksRaycasts is
                    // left at the default, which is expected to block, so Badge below it can be
                    // hit again.
                    g->SetIgnoreParentGroups(true);
                },
                {40, 40},
                "Badge"},
        HitCase{"a transparent group still blocks",
                [](Scene& s) { s.high->GameObject().AddComponent<CanvasGroup>()->SetAlpha(0); },
                {0, 0},
                "High"},
        HitCase{"an inactive object is not hit",
                [](Scene& s) { s.high->GameObject().SetActive(false); },
                {0, 0},
                "Low"},
        HitCase{"a disabled image is not hit", [](Scene& s) { s.high->SetEnabled(false); }, {0, 0}, "Low"},
        HitCase{"inside the mask the masked child is hit", nullptr, {-350, 0}, "Clipped"},
        HitCase{"the masked child's part outside the mask is not hit", nullptr, {-500, 0}, "Panel"},
        HitCase{"without the mask the whole child is hit",
                [](Scene& s) { s.mask->SetEnabled(false); },
                {-500, 0},
                "Clipped"},
        HitCase{"nothing outside every target",
                [](Scene& s) { s.panel->SetRaycastTarget(false); },
                {400, 700},
                ""}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace eng::test
