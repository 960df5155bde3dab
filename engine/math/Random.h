#pragma once
// The game's one global random stream (xoshiro128**, our own code, integer and IEEE arithmetic
// only), so a seed gives the same sequence on every machine and standard library. Main thread only.

#include <array>
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {

class Random {
public:
    /// The full generator state, for saving and restoring the stream.
    struct State {
        std::array<std::uint32_t, 4> s{};
        bool operator==(const State&) const = default;
    };

    /// Restarts the stream from seed. Before any call the stream is as if seeded with 0.
    static void InitState(std::uint32_t seed);
    static State GetState();
    /// Restores a saved state (an all-zero state, which would stick at 0, is reseeded with 0).
    static void SetState(const State& state);

    /// Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max], both ends included (also when max < min).
    static float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    static float Value();
    /// Uniform point inside the unit disc (radius <= 1).
    static Vector2 InsideUnitCircle();
    /// Uniform point inside the unit ball (radius <= 1).
    static Vector3 InsideUnitSphere();
    /// Uniform unit direction.
    static Vector3 OnUnitSphere();
    /// Uniformly distributed rotation.
    static Quaternion RotationUniform();
    /// Next raw 32 bits of the stream.
    static std::uint32_t NextUInt();
};

}  // namespace eng
