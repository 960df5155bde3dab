/*
 * Picks an environment template for a progress value and turns a collected amount into a number of
 * coin pieces.
 */
#include "game/core/LevelProgression.h"

#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace game {

eng::GameObject* LevelSet::GetEnvironmentForProgress(int progress) const {
    for (const EnvCfg& env : _environments) {
        // Where ranges overlap the earlier entry wins.
        if (env.ProgressRange.x <= progress && progress <= env.ProgressRange.y) return env.Template.Get();
    }
    if (_environments.empty()) return nullptr;
    return _environments[eng::Random::Range(0, static_cast<int>(_environments.size()))].Template.Get();
}

int PiecesCountSettings::GetPiecesCountForSoftCount(int softCount) const {
    // Clamped, so amounts outside SoftCountRange count as its nearest end. With soft 0..100,
    // pieces 1..11 and the linear curve, 50 gives 6 pieces.
    const float t = eng::Mathf::Clamp01(eng::Mathf::InverseLerp(static_cast<float>(SoftCountRange.x),
                                                                static_cast<float>(SoftCountRange.y),
                                                                static_cast<float>(softCount)));
    const float b = LerpCurve.Evaluate(t);
    // Unclamped, so a curve leaving 0..1 can pass PiecesCountRange.
    return eng::Mathf::RoundToEven(eng::Mathf::LerpUnclamped(static_cast<float>(PiecesCountRange.x),
                                                             static_cast<float>(PiecesCountRange.y), b));
}

}  // namespace game
