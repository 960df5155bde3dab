#pragma once
// Scalar helpers: interpolation, clamping, angles in degrees, critically damped smoothing, integer
// rounding and the fixed-decimal text formats the HUD and logs use.

#include <limits>
#include <string>

namespace eng {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;  ///< Multiply degrees by this to get radians.
    static constexpr float Rad2Deg = 180.0f / PI;  ///< Multiply radians by this to get degrees.
    /// Tolerance of this module's "is it zero" checks (vector normalisation, degenerate rotations).
    /// Not the smallest float: use std::numeric_limits for that.
    static constexpr float Epsilon = 1e-5f;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // ---- Interpolation -------------------------------------------------------------------------
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    /// Hermite ease between from and to; t is clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    /// Steps current toward target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);

    // ---- Clamping ------------------------------------------------------------------------------
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) {
        return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }
    /// Wraps t into [0, length) (length > 0), also for negative t.
    static float Repeat(float t, float length);
    /// Bounces t between 0 and length.
    static float PingPong(float t, float length);
    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    /// True when a and b differ by less than a millionth of the larger magnitude (or a few ulps at 0).
    static bool Approximately(float a, float b);

    // ---- Angles (degrees) ----------------------------------------------------------------------
    /// Shortest signed difference target - current, in (-180, 180].
    static float DeltaAngle(float current, float target);
    /// Lerp along the shortest way round; t clamped to [0, 1].
    static float LerpAngle(float a, float b, float t);

    // ---- Smoothing -----------------------------------------------------------------------------
    /// Critically damped spring toward target. velocity (units/s) is the caller's state between
    /// calls. smoothTime (s) is roughly the time to reach the target [clamped to >= 1e-4];
    /// deltaTime (s) <= 0 returns current and leaves velocity alone; the step is limited to
    /// maxSpeed * smoothTime [maxSpeed >= 0]. Never overshoots: passing the target returns the
    /// target with velocity 0.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                            float maxSpeed = Infinity);
    /// SmoothDamp for angles in degrees, going the shortest way round.
    static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                                 float deltaTime, float maxSpeed = Infinity);

    // ---- Rounding ------------------------------------------------------------------------------
    // Results outside the int range saturate; NaN gives 0.
    /// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static int RoundToEven(float f);
    /// Same as RoundToEven: halves go to even, as the engine this code base mirrors does.
    static int RoundToInt(float f) { return RoundToEven(f); }
    /// RoundToEven as a float (keeps values beyond the int range).
    static float Round(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    // ---- Text ----------------------------------------------------------------------------------
    /// value with exactly `decimals` digits after the point [0..9]. The float is read as the
    /// shortest decimal that identifies it (2.675f reads "2.675"), then rounded half away from
    /// zero (0.05 -> "0.1", -0.05 -> "-0.1", 2.675 -> "2.68"). A result of zero never carries a
    /// minus sign. NaN prints "NaN", infinities "Infinity" / "-Infinity".
    static std::string FormatFixed(float value, int decimals);
    static std::string Format1(float value) { return FormatFixed(value, 1); }  ///< "0.0"
    static std::string Format2(float value) { return FormatFixed(value, 2); }  ///< "0.00"
};

}  // namespace eng
