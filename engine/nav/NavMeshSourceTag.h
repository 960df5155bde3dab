// Marks an object's colliders (and its children's) as walkable sources for
// every navigation-mesh builder, whatever their physics layer.
#pragma once

#include "engine/core/Component.h"

namespace eng {

class NavMeshSourceTag final : public Component {
public:
    bool IncludeChildren() const { return _includeChildren; }
    void SetIncludeChildren(bool on) { _includeChildren = on; }

    /// True when a tag on `object` (or, with includeChildren, on an ancestor) marks its colliders.
    static bool Marks(const eng::GameObject& object);

    void Reflect(Fields& f) override;

private:
    bool _includeChildren = true;  ///< Also the colliders of child objects.
};

}  // namespace eng
