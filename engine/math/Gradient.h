#pragma once
// Colour ramp over [0, 1]: colour keys give RGB, alpha keys give A, each blended linearly between
// neighbouring keys and held beyond the first/last key.

#include <vector>

#include "engine/math/Color.h"

namespace eng {

struct GradientColorKey {
    Color color;        ///< Only r, g, b are used.
    float time = 0.0f;  ///< Position on the ramp [0, 1].
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  ///< Position on the ramp [0, 1].
};

class Gradient {
public:
    Gradient() = default;
    /// Keys in any order; each list is sorted by time.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }

    /// Colour at time (clamped to [0, 1]). No colour keys reads white RGB, no alpha keys alpha 1.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;  ///< Sorted by time.
    std::vector<GradientAlphaKey> _alphaKeys;  ///< Sorted by time.
};

}  // namespace eng
