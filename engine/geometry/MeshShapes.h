// Procedural meshes: box, sphere, cylinder, capsule, plane, quad and cone.
// Every shape fits the box of `size` around `center` (a unit shape fits the
// unit cube around the origin); triangles are clockwise seen from outside,
// like every mesh of this left-handed world.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/geometry/Mesh.h"
#include "engine/math/Vector3.h"

namespace eng {

class Fields;

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Plane, Quad, Cone };

/// A named procedural mesh as authored: {"mesh": "capsule", "size": [0.7, 1.8, 0.7]}.
struct MeshDescription {
    std::string shape = "box";         ///< box (cube), sphere, cylinder, capsule, plane, quad, cone.
    Vector3 size = Vector3::One();     ///< Extent along x, y, z. Plane: x by z; quad: x by y. [Limit: > 0]
    Vector3 center = Vector3::Zero();  ///< Offset of the shape's centre from the object's pivot.
    int segments = 24;  ///< Around the y axis (spheres use half as many rings). [Limit: 3..256]

    void Reflect(Fields& f);
    /// "capsule|0.7,1.8,0.7|0,0.9,0|24": equal keys build equal meshes.
    std::string Key() const;
    /// What is wrong with the shape name, or empty when it names a shape.
    std::string ShapeProblem() const;
};

class MeshShapes {
public:
    /// The shape of a name, or nullopt for an unknown one.
    static std::optional<MeshShape> Parse(const std::string& name);
    /// Builds the described mesh; nullptr (and an error naming the shape) for an unknown shape.
    static std::shared_ptr<Mesh> Build(const MeshDescription& description);

    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero());
    static std::shared_ptr<Mesh> Sphere(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero(),
                                        int segments = 24);
    static std::shared_ptr<Mesh> Cylinder(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero(),
                                          int segments = 24);
    /// Radius is half the smaller of size.x and size.z; the height is at least two radii.
    static std::shared_ptr<Mesh> Capsule(Vector3 size = {1, 2, 1}, Vector3 center = Vector3::Zero(),
                                         int segments = 24);
    /// Horizontal, facing +y.
    static std::shared_ptr<Mesh> Plane(Vector3 size = {10, 1, 10}, Vector3 center = Vector3::Zero());
    /// Vertical in the xy plane, facing -z (towards a default camera looking along +z).
    static std::shared_ptr<Mesh> Quad(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero());
    /// Base at the bottom of the box, apex at the top.
    static std::shared_ptr<Mesh> Cone(Vector3 size = Vector3::One(), Vector3 center = Vector3::Zero(),
                                      int segments = 24);
};

}  // namespace eng
