/*
 * Builds and samples a curve whose keys stay sorted by time, which both binary searches depend on.
 * The constructor sorts, AddKey inserts in place and RemoveKey only erases, so the order holds.
 * The factories just choose keys and tangents.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), EarlierThan);
}

int Curve::AddKey(const Keyframe& key) {
    const auto at = std::upper_bound(_keys.begin(), _keys.end(), key, EarlierThan);
    return static_cast<int>(_keys.insert(at, key) - _keys.begin());
}

void Curve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return;
    _keys.erase(_keys.begin() + index);
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // First key later than time; the segment is [k0, k1] with k0.time <= time < k1.time.
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe{time, 0, 0, 0}, EarlierThan);
    const Keyframe& k1 = *next;
    // Strictly inside the range there is a key on each side; equal times are skipped together, so
    // dt is positive.
    const Keyframe& k0 = *(next - 1);
    // An infinite tangent times a zero weight would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;  // stepped
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per time unit while s runs 0 to 1, hence the factor dt. EaseInOut(0, 0, 2, 10)
    // at 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}});
}

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

}  // namespace eng
