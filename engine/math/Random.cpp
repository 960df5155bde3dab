#include "engine/math/Random.h"

#include <cmath>

namespace eng {

namespace {

Random::State Seeded(std::uint32_t seed) {
    // Knuth's multiplicative spreading: never all zero, and nearby seeds give unrelated states.
    Random::State st;
    st.s[0] = seed;
    for (std::uint32_t i = 1; i < 4; ++i)
        st.s[i] = 1812433253u * (st.s[i - 1] ^ (st.s[i - 1] >> 30)) + i;
    return st;
}

Random::State g_state = Seeded(0);

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Uniform in [-1, 1].
float Signed() {
    return Random::Value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    g_state = Seeded(seed);
}

Random::State Random::GetState() {
    return g_state;
}

void Random::SetState(const State& state) {
    g_state = state == State{} ? Seeded(0) : state;
}

std::uint32_t Random::NextUInt() {
    // xoshiro128** (Blackman and Vigna).
    auto& s = g_state.s;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value();
    // Rounding in the lerp may step one ulp outside; the ends are promised to be inclusive.
    return Mathf::Clamp(v, std::fmin(min, max), std::fmax(min, max));
}

float Random::Value() {
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

Vector2 Random::InsideUnitCircle() {
    // Rejection keeps to exact arithmetic (no sin/cos), so every platform draws the same points.
    for (;;) {
        const Vector2 p{Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Signed(), Signed(), Signed()};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        const Vector3 p{Signed(), Signed(), Signed()};
        const float sq = p.SqrMagnitude();
        if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
    }
}

Quaternion Random::RotationUniform() {
    // A uniform direction in 4D is a uniform rotation.
    for (;;) {
        const Quaternion q{Signed(), Signed(), Signed(), Signed()};
        const float sq = Quaternion::Dot(q, q);
        if (sq <= 1.0f && sq > 1e-4f) {
            const float len = std::sqrt(sq);
            return {q.x / len, q.y / len, q.z / len, q.w / len};
        }
    }
}

}  // namespace eng
