/*
 * Shows the input's chain of points as a line whose length chases the chain's length. Changes in
 * the number of points set the target length, LateUpdate eases the drawn length towards it, and
 * Draw cuts the chain at that length. The end colour follows the input's invalid flag separately.
 */
#include "game/input/InputDrawer.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "game/core/Ext.h"
#include "game/input/SplineDrawInput.h"

namespace game {
namespace {

// Metres per second the drawn length may grow at the most.
constexpr float kMaxGrowSpeed = 100;

}  // namespace

void InputDrawer::OnCreate() {
    SplineDrawerBase::OnCreate();
    if (eng::LineRenderer* line = LineRenderer()) line->ReservePositions(SplineDrawInput::kReservedPoints);
    SplineDrawInput* input = DrawInput();
    if (!input) return;
    input->InputPointsPoints()
        .ObserveCountChanged(
            [this, input](int count) {
                if (count > 0) {
                    _targetLenght = Ext::GetSplineLenght(input->InputPointsPoints().Items());
                    // A first point sets the tip at once, so it does not linger where the previous
                    // stroke ended.
                    if (count == 1) _curLastSmoothPoint.SetValue(input->InputPointsPoints()[0]);
                } else {
                    // An emptied chain drops the drawn length without easing, so the next stroke
                    // grows from zero.
                    _curLenght = 0;
                    _targetLenght = 0;
                }
            },
            true)
        .AddTo(_compositeDisposable);
    input->IsInputInvalid()
        .Subscribe([this](const bool& invalid) {
            if (eng::LineRenderer* line = LineRenderer())
                line->SetEndColor(invalid ? _colorInvalid : _colorValid);
        })
        .AddTo(_compositeDisposable);
    input->IsInputActive()
        .SubscribeChanges([this](const bool& active) {
            // A change to inactive redraws right away instead of waiting for the next LateUpdate.
            if (!active) Draw();
        })
        .AddTo(_compositeDisposable);
}

void InputDrawer::LateUpdate() {
    SplineDrawerBase::LateUpdate();
    // Unscaled time keeps the line growing while the game clock is frozen.
    _curLenght = eng::Mathf::SmoothDamp(_curLenght, _targetLenght, _lastPointSmoothVelocity,
                                        _lastPointSmoothTime, eng::Time::UnscaledDeltaTime(), kMaxGrowSpeed);
    Draw();
}

void InputDrawer::Draw() {
    eng::LineRenderer* line = LineRenderer();
    SplineDrawInput* input = DrawInput();
    if (!line || !input) return;
    const std::vector<eng::Vector3>& chain = input->InputPointsPoints().Items();
    const int n = Ext::GetSplinePointsCountInLenght(chain, _curLenght);
    _smoothedPointsCount = n;
    line->SetPositionCount(n);
    float walked = 0;
    for (int i = 0; i < n; ++i) {
        eng::Vector3 position = chain[static_cast<size_t>(i)];
        if (i > 0) {
            const eng::Vector3& previous = chain[static_cast<size_t>(i - 1)];
            walked += eng::Vector3::Distance(previous, position);
            // The line ends exactly at the drawn length: pull the last position back.
            if (_curLenght < walked)
                position = position + (previous - position).Normalized() * (walked - _curLenght);
        }
        // Set for each point in turn, so the last one drawn remains as the tip; with no points it
        // keeps its old value. The tip stays on the ground, and only the line's own position goes
        // through Raised.
        _curLastSmoothPoint.SetValue(position);
        line->SetPosition(i, Raised(position));
    }
}

void InputDrawer::Reflect(eng::Fields& f) {
    SplineDrawerBase::Reflect(f);
    f("_colorValid", _colorValid);
    f("_colorInvalid", _colorInvalid);
    f("_lastPointSmoothTime", _lastPointSmoothTime);
}

}  // namespace game
