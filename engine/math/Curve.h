#pragma once
// Float curve of keys with in/out tangents, evaluated by cubic Hermite between neighbouring keys
// and held at the first/last value outside the key range. Authored for easing, time-scale and
// falloff curves.

#include <vector>

namespace eng {

/// One key. Tangents are slopes (value units per time unit); an infinite tangent makes the
/// segment a step that holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   ///< Slope arriving at this key from the left.
    float outTangent = 0.0f;  ///< Slope leaving this key to the right.

    constexpr bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    /// Keys in any order; they are sorted by time (stable for equal times).
    explicit Curve(std::vector<Keyframe> keys);

    /// Keys sorted by time.
    const std::vector<Keyframe>& Keys() const { return _keys; }
    /// Inserts key in time order (after keys with the same time); returns its index.
    int AddKey(const Keyframe& key);
    /// Adds a key with flat (zero) tangents; returns its index.
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    /// Removes the key at index; out-of-range indices are ignored.
    void RemoveKey(int index);
    int Length() const { return static_cast<int>(_keys.size()); }

    /// 0 with no keys; the key's value with one; the first/last value before/after the range.
    float Evaluate(float time) const;

    /// Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    /// Flat value over [t0, t1].
    static Curve Constant(float t0, float t1, float value);
    /// S-curve from (t0, v0) to (t1, v1) with flat tangents at both ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> _keys;  ///< Sorted by time.
};

}  // namespace eng
