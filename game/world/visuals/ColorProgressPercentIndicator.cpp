/*
 * Turns a progress value into a colour by way of the curve and then the gradient, and writes it to
 * one property of one material, from the subscription made in OnCreate until OnDestroy clears it.
 */
#include "game/world/visuals/ColorProgressPercentIndicator.h"

#include "engine/core/Fields.h"
#include "game/world/visuals/ProgressSource.h"

namespace game {

void ColorProgressPercentIndicator::Reflect(eng::Fields& f) {
    f("_target", _target);
    f("_renderer", _renderer);
    f("_matId", _matId);
    f("_colorName", _colorName);
    f("_gradient", _gradient);
    f("_curve", _curve);
}

void ColorProgressPercentIndicator::Apply(float p) {
    eng::Renderer* renderer = _renderer.Get();
    // With the renderer gone, or an index outside 0..MaterialCount()-1, the value is dropped and
    // the colour stays as it was.
    if (!renderer || _matId < 0 || _matId >= renderer->MaterialCount()) return;
    if (eng::Material* material = renderer->MaterialAt(_matId))
        material->SetColor(_colorName, _gradient.Evaluate(_curve.Evaluate(p)));
}

void ColorProgressPercentIndicator::OnCreate() {
    ProgressSource::Follow(
        *this, _target.Get(), [this](float p) { Apply(p); }, _compositeDisposable);
}

void ColorProgressPercentIndicator::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
