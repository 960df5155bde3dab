// A box collider: an oriented box of `size` around the collider's centre.
#pragma once

#include "engine/core/ChangeEpoch.h"
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    /// Full edge lengths before the transform's scale; a negative one counts as its size.
    /// [Limit: each >= 0] [Units: m]
    const Vector3& Size() const { return _size; }
    void SetSize(const Vector3& size) {
        _size = size;
        ChangeEpoch::Advance();
    }

    Bounds WorldBounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    void Reflect(Fields& f) override;

protected:
    ShapeKey CurrentShapeKey() const override { return {_size.x, _size.y, _size.z, 0}; }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& lossyScale) override;
    float Volume(const Vector3& lossyScale) const override;

private:
    Vector3 HalfExtents(const Vector3& lossyScale) const;

    Vector3 _size = Vector3::One();
};

}  // namespace eng
