// The plain vectors of level documents. Vec3 extends Vec2 with Z, as the
// documents nest them.
#pragma once

#include "engine/core/Fields.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace game {

struct Vec2 {
    float X = 0;
    float Y = 0;

    Vec2() = default;
    Vec2(float x, float y) : X(x), Y(y) {}
    explicit Vec2(const eng::Vector2& v) : X(v.x), Y(v.y) {}
    void Reflect(eng::Fields& f) {
        f("X", X);
        f("Y", Y);
    }
};

struct Vec3 : Vec2 {
    float Z = 0;

    Vec3() = default;
    Vec3(float x, float y, float z) : Vec2(x, y), Z(z) {}
    explicit Vec3(const eng::Vector3& v) : Vec2(v.x, v.y), Z(v.z) {}
    void Reflect(eng::Fields& f) {
        Vec2::Reflect(f);
        f("Z", Z);
    }
};

}  // namespace game
