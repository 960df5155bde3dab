// A capsule collider: a cylinder with hemispherical ends along one local axis, `height` long in
// total (caps included). Under scale the height follows the axis's scale and the radius the
// larger of the other two.
#pragma once

#include "engine/core/ChangeEpoch.h"
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;

    /// Radius before the transform's scale. [Limit: >= 0] [Units: m]
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ChangeEpoch::Advance();
    }
    /// Total height including both caps, before the transform's scale; below 2 * radius it is a
    /// sphere. [Limit: >= 0] [Units: m]
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        ChangeEpoch::Advance();
    }
    /// Local axis of the capsule: 0 X, 1 Y, 2 Z; another value is reported and read as 1. [Limit: 0..2]
    int Direction() const { return _direction; }
    void SetDirection(int axis) {
        _direction = axis;
        ChangeEpoch::Advance();
    }

    Bounds WorldBounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void Reflect(Fields& f) override;

protected:
    ShapeKey CurrentShapeKey() const override {
        return {_radius, _height, static_cast<float>(_direction), 0};
    }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) override;
    float Volume(const Vector3& lossyScale) const override;

private:
    int Axis() const;
    /// Scaled radius and half the distance between the cap centres.
    void Scaled(const Vector3& lossyScale, float& radius, float& halfLength) const;

    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace eng
