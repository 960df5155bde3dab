/*
 * Shows or hides a set of objects according to the range in which the curved progress value falls,
 * fed by ProgressSource from OnCreate until OnDestroy.
 */
#include "game/world/visuals/VisualSwitchPercentIndicator.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/world/visuals/ProgressSource.h"

namespace game {

void VisualSwitchPercentIndicator::Reflect(eng::Fields& f) {
    f("_config", _config);
    f("_completableVisual", _completableVisual);
    f("_curve", _curve);
}

void VisualSwitchPercentIndicator::Apply(float p) {
    const float a = _curve.Evaluate(p);
    for (const SwitchConfig& config : _config) {
        // Each object is decided by itself, both ends included: with ranges 0..0.5 and 0.5..1, a
        // value of exactly 0.5 shows both.
        if (eng::GameObject* root = config.Root.Get())
            root->SetActive(config.ProgressRange.x <= a && a <= config.ProgressRange.y);
    }
}

void VisualSwitchPercentIndicator::OnCreate() {
    ProgressSource::Follow(
        *this, _completableVisual.Get(), [this](float p) { Apply(p); }, _compositeDisposable);
}

void VisualSwitchPercentIndicator::OnDestroy() {
    _compositeDisposable.Clear();
}

}  // namespace game
