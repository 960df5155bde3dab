#include "engine/math/Mathf.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace eng {

namespace {

// Float to int with saturation: a plain cast of an out-of-range float is undefined behaviour.
int SaturateToInt(float f) {
    if (std::isnan(f)) return 0;
    if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (f < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

}  // namespace

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    const float tiny = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), tiny);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::fmax(1e-4f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = std::fmax(0.0f, maxSpeed) * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - change;  // the target as seen through the speed limit
    const float tmp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * tmp) * k;
    float result = goal + (change + tmp) * k;
    // Stop at the real target rather than swinging past it.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

float Mathf::SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                             float maxSpeed) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    const float lower = std::floor(f);
    const float diff = f - lower;  // exact: the fraction of a float is itself a float
    if (diff < 0.5f) return lower;
    if (diff > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int Mathf::RoundToEven(float f) {
    return SaturateToInt(Round(f));
}
int Mathf::FloorToInt(float f) {
    return SaturateToInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return SaturateToInt(std::ceil(f));
}

std::string Mathf::FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0f ? "Infinity" : "-Infinity";
    decimals = Clamp(decimals, 0, 9);

    // Shortest round-tripping decimal of the float, so 2.675f is read as the 2.675 its author
    // typed and not as its binary neighbour 2.67499995... Scientific form keeps large values to
    // the digits the float really holds; they are placed around the point here.
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof(buf), std::fabs(value), std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const auto ePos = sci.find('e');
    std::string mantissa;
    for (const char c : sci.substr(0, ePos)) {
        if (c != '.') mantissa += c;
    }
    int exponent = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                    exponent);
    std::string intPart, frac;
    if (exponent >= 0) {
        const auto intDigits = static_cast<size_t>(exponent) + 1;
        if (mantissa.size() < intDigits) mantissa.resize(intDigits, '0');
        intPart = mantissa.substr(0, intDigits);
        frac = mantissa.substr(intDigits);
    } else {
        intPart = "0";
        frac = std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }

    const bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[decimals] >= '5';
    frac.resize(decimals, '0');
    // Half away from zero on the magnitude: carry through the kept digits into the integer part.
    std::string all = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    const size_t intLen = all.size() - decimals;
    std::string out;
    const bool isZero = all.find_first_not_of('0') == std::string::npos;
    if (value < 0.0f && !isZero) out += '-';
    out.append(all, 0, intLen);
    if (decimals > 0) {
        out += '.';
        out.append(all, intLen, std::string::npos);
    }
    return out;
}

}  // namespace eng
