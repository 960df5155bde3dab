// A sphere collider around the collider's centre. Under non-uniform scale the radius follows the
// largest scale axis.
#pragma once

#include "engine/core/ChangeEpoch.h"
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;

    /// Radius before the transform's scale (the largest axis scale applies). [Limit: >= 0] [Units: m]
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        ChangeEpoch::Advance();
    }

    Bounds WorldBounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void Reflect(Fields& f) override;

protected:
    ShapeKey CurrentShapeKey() const override { return {_radius, 0, 0, 0}; }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) override;
    float Volume(const Vector3& lossyScale) const override;

private:
    float ScaledRadius(const Vector3& lossyScale) const;

    float _radius = 0.5f;
};

}  // namespace eng
