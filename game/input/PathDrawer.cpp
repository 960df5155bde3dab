/*
 * Hands the drawer base the full list of accepted points whenever their count changes; without a
 * drawing input nothing is subscribed.
 */
#include "game/input/PathDrawer.h"

#include "game/input/SplineDrawInput.h"

namespace game {

void PathDrawer::OnCreate() {
    SplineDrawerBase::OnCreate();
    SplineDrawInput* input = DrawInput();
    if (!input) return;
    input->Points()
        .ObserveCountChanged([this, input](int) { SetGroundPositions(input->Points().Items()); }, true)
        .AddTo(_compositeDisposable);
}

}  // namespace game
