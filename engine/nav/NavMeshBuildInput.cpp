#include "engine/nav/NavMeshBuildInput.h"

namespace eng {

void NavMeshBuildInput::AddBox(const Bounds& box) {
    const Vector3 lo = box.Min();
    const Vector3 hi = box.Max();
    const int base = static_cast<int>(vertices.size());
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i) {
        vertices.push_back({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z});
    }
    // Clockwise seen from outside in a left-handed frame.
    static constexpr int kFaces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +y
        {0, 1, 5}, {0, 5, 4},  // -y
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 4, 6}, {0, 6, 2},  // -x
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 2, 3}, {0, 3, 1},  // -z
    };
    for (const auto& face : kFaces) {
        for (int corner : face)
            indices.push_back(base + corner);
    }
}

}  // namespace eng
