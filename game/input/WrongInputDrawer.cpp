/*
 * Redraws the segment when the chain's length, the invalid flag or the finger's point changes.
 * Redraw reads all three afresh from the input, so the order in which they change does not matter.
 */
#include "game/input/WrongInputDrawer.h"

#include <array>

#include "game/input/SplineDrawInput.h"

namespace game {

void WrongInputDrawer::OnCreate() {
    SplineDrawerBase::OnCreate();
    SplineDrawInput* input = DrawInput();
    if (!input) return;
    input->InputPointsPoints()
        .ObserveCountChanged([this](int) { Redraw(); }, true)
        .AddTo(_compositeDisposable);
    input->IsInputInvalid().Subscribe([this](const bool&) { Redraw(); }).AddTo(_compositeDisposable);
    input->CurInputPoint().Subscribe([this](const eng::Vector3&) { Redraw(); }).AddTo(_compositeDisposable);
}

void WrongInputDrawer::Redraw() {
    SplineDrawInput* input = DrawInput();
    if (!input) return;
    const auto& chain = input->InputPointsPoints();
    // An empty chain has no end to start from; passing no points clears the line.
    if (chain.Empty() || !input->IsInputInvalid().Value()) {
        SetGroundPositions({});
        return;
    }
    const std::array<eng::Vector3, 2> line{chain[chain.Count() - 1], input->CurInputPoint().Value()};
    SetGroundPositions(line);
}

}  // namespace game
