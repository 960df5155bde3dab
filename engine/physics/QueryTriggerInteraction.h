// Whether a physics query (ray cast, sphere cast, overlap) reports trigger colliders.
#pragma once

namespace eng {

enum class QueryTriggerInteraction {
    Ignore = 0,   ///< Triggers are invisible to the query (the default everywhere).
    Collide = 1,  ///< Triggers are hit like solid colliders.
};

}  // namespace eng
