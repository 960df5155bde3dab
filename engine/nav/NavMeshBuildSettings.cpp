#include "engine/nav/NavMeshBuildSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

template <class T>
void Clamp(std::string_view owner, const char* field, T& value, T lo, T hi) {
    // NaN fails both comparisons, so it is caught by the explicit test.
    bool bad = !(value >= lo && value <= hi);
    if constexpr (std::is_floating_point_v<T>) bad = bad || std::isnan(value);
    if (!bad) return;
    const T fixed = std::isnan(static_cast<double>(value)) ? lo : std::clamp(value, lo, hi);
    Log::Error(std::string(owner) + ": nav-mesh setting " + field + " = " + std::to_string(value) +
               " is outside [" + std::to_string(lo) + ", " + std::to_string(hi) + "], using " +
               std::to_string(fixed));
    value = fixed;
}

}  // namespace

NavMeshBuildSettings NavMeshBuildSettings::Validated(std::string_view owner) const {
    NavMeshBuildSettings s = *this;
    Clamp(owner, "agentRadius", s.agentRadius, 0.0f, 5.0f);
    Clamp(owner, "agentHeight", s.agentHeight, 0.1f, 10.0f);
    Clamp(owner, "agentClimb", s.agentClimb, 0.0f, 5.0f);
    Clamp(owner, "agentSlope", s.agentSlope, 0.0f, 89.0f);
    Clamp(owner, "cellSize", s.cellSize, 0.05f, 1.0f);
    Clamp(owner, "cellHeight", s.cellHeight, 0.02f, 1.0f);
    Clamp(owner, "tileSize", s.tileSize, 16, 512);
    Clamp(owner, "minRegionArea", s.minRegionArea, 0.0f, 1.0e6f);
    return s;
}

}  // namespace eng
