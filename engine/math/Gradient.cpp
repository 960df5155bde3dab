/*
 * Samples a ramp whose colour and alpha keys are separate lists with their own times. SetKeys
 * sorts both, since Blend's early returns and binary search need time order. Evaluate clamps the
 * time, blends each list alone and joins the results.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace eng {

namespace {

// Linear blend at t of keys sorted by time, holding the first/last value beyond the ends.
template <typename Key, typename Value, typename Get>
Value Blend(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& k0 = *(next - 1);
    const Key& k1 = *next;
    // With t strictly inside the range the divisor is positive even when keys share a time: keys
    // at 0.2 and 0.6 with t = 0.3 give s = 0.25.
    const float s = (t - k0.time) / (k1.time - k0.time);
    return get(k0) + (get(k1) - get(k0)) * s;
}

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
    SortByTime(_colorKeys);
    SortByTime(_alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    const float t = Mathf::Clamp01(time);
    Color c = Blend(_colorKeys, t, Color::White(), [](const GradientColorKey& k) { return k.color; });
    // Replaces the alpha that came along with the blended colour keys.
    c.a = Blend(_alphaKeys, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace eng
