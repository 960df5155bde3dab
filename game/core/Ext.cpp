/*
 * Implements the shared helpers for weighted choice, integer lists, name checks, path lengths and
 * viewport mapping. The functions keep no state between calls and work only on their arguments,
 * apart from the random draw and the error log.
 */
#include "game/core/Ext.h"

#include <cctype>
#include <charconv>
#include <map>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace game {

// Draws r below the sum and returns the last non-zero entry whose interval starts at or before r.
// With weights 2, 0, 3 the draw is 0 to 4: 0 and 1 give index 0, 2 to 4 give index 2. An empty
// list also returns 0, so callers must check for that before indexing.
int Ext::GetRandomWeightedItemIndex(const std::vector<int>& weights) {
    int sum = 0;
    for (int w : weights)
        sum += w;
    const int r = sum > 0 ? eng::Random::Range(0, sum) : 0;
    int running = 0;
    int chosen = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] != 0) {
            if (r < running) break;
            chosen = static_cast<int>(i);
        }
        running += weights[i];
    }
    return chosen;
}

std::vector<eng::Vector3> Ext::ToVector3List(const std::vector<Vec3>& list) {
    std::vector<eng::Vector3> result;
    result.reserve(list.size());
    for (const Vec3& v : list)
        result.emplace_back(v.X, v.Y, v.Z);
    return result;
}

std::vector<int> Ext::SplitIntString(std::string_view text) {
    std::vector<int> result;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
            piece.remove_prefix(1);
        while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back())))
            piece.remove_suffix(1);
        // std::from_chars does not accept a leading plus sign, so it is removed first.
        if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Trailing characters count as a failure too: "12a" gives 0, not 12. The 0 is still added,
        // so later numbers keep their positions, and an empty text gives a list with one 0.
        if (error != std::errc() || end != piece.data() + piece.size()) value = 0;
        result.push_back(value);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return result;
}

bool Ext::CheckUniq(const std::vector<std::string>& names) {
    std::map<std::string, int> counts;
    // Keeps first-appearance order for the log, since the map iterates by name.
    std::vector<std::string> order;
    for (const std::string& name : names) {
        if (counts[name]++ == 0) order.push_back(name);
    }
    bool duplicate = false;
    for (const std::string& name : order) {
        const int count = counts[name];
        if (count >= 2) {
            eng::Log::Error("List contains multiple names!! " + name + " count: " + std::to_string(count));
            duplicate = true;
        }
    }
    return duplicate;
}

float Ext::GetSplineLenght(const std::vector<eng::Vector3>& points) {
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += eng::Vector3::Distance(points[i - 1], points[i]);
    return length;
}

// The point that crosses the target is counted. For points at 0, 3 and 6 on a line and a target of
// 4 the result is 3; if the path never exceeds the target, all points count.
int Ext::GetSplinePointsCountInLenght(const std::vector<eng::Vector3>& points, float targetLenght) {
    float length = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) length += eng::Vector3::Distance(points[i - 1], points[i]);
        if (length > targetLenght) return static_cast<int>(i + 1);
    }
    return static_cast<int>(points.size());
}

eng::Vector3 MathExt::GetWorldPosFromViewportPos(const eng::Vector3 (&corners)[4],
                                                 const eng::Vector2& vpPos) {
    const eng::Vector3& bottomLeft = corners[0];
    const eng::Vector3& topLeft = corners[1];
    const eng::Vector3& topRight = corners[2];
    // Unclamped, so viewport values outside 0 to 1 land outside the rectangle. Only x along the
    // top edge and y along the left edge are used, which fits an axis-aligned rectangle.
    return {eng::Mathf::LerpUnclamped(topLeft.x, topRight.x, vpPos.x),
            eng::Mathf::LerpUnclamped(bottomLeft.y, topLeft.y, vpPos.y), 0};
}

}  // namespace game
