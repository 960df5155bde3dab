// Copies the reflected fields of prototype components onto their clones. The
// map from prototype objects (game objects, transforms, components) to their
// clones redirects references: a Ref that points inside the prototype tree
// points at the corresponding clone object afterwards; references to anything
// outside the tree (and asset references) are copied as they are.
#pragma once

#include <unordered_map>

namespace eng {

class Component;
class Object;
struct FieldType;

class FieldCloner {
public:
    /// Records that clone stands for source.
    void Map(const Object& source, Object& clone) { _clones[&source] = &clone; }
    /// The clone recorded for source, or nullptr.
    Object* CloneOf(const Object& source) const;

    /// Copies every field source reflects onto clone, a component of the same type.
    void CopyFields(Component& source, Component& clone) const;
    /// Copies one value of the given type from src to dst and redirects its references.
    void CopyValue(void* dst, void* src, const FieldType& type) const;

private:
    /// Points every reference inside the value at its clone, where it has one.
    void Remap(void* value, const FieldType& type) const;

    std::unordered_map<const Object*, Object*> _clones;
};

}  // namespace eng
