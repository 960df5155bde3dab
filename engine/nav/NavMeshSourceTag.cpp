/*
 * Tells whether an object is marked as a source by searching it and then its parents for enabled
 * tags.
 */
#include "engine/nav/NavMeshSourceTag.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace eng {

void NavMeshSourceTag::Reflect(Fields& f) {
    f("includeChildren", _includeChildren);
}

bool NavMeshSourceTag::Marks(const eng::GameObject& object) {
    for (const eng::Transform* t = &object.Transform(); t; t = t->Parent()) {
        for (const NavMeshSourceTag* tag : t->GameObject().GetComponents<NavMeshSourceTag>()) {
            if (!tag->IsActiveAndEnabled()) continue;
            // A tag on an ancestor without includeChildren does not end the search; one higher up
            // can still match.
            if (t == &object.Transform() || tag->_includeChildren) return true;
        }
    }
    return false;
}

}  // namespace eng
