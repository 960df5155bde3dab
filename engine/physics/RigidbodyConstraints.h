// Axes a Rigidbody may not move along or turn about. Flags combine with |.
// The axes are world axes (the solver works in world space).
#pragma once

namespace eng {

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 2 | 4 | 8,
    FreezeRotation = 16 | 32 | 64,
    FreezeAll = 2 | 4 | 8 | 16 | 32 | 64,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) == static_cast<int>(flags);
}

}  // namespace eng
