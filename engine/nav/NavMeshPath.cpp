/*
 * Sums the straight distances between neighbouring corners; an empty or single-corner path
 * measures zero.
 */
#include "engine/nav/NavMeshPath.h"

namespace eng {

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace eng
