// Small helpers shared by several subsystems: random and weighted choice,
// conversions of level-document vectors, comma-separated integer lists,
// duplicate-name checks and path lengths.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/core/IWeighedElement.h"
#include "game/core/Vec3.h"

namespace game {

class Ext {
public:
    /// A uniformly chosen element, or nullptr for an empty list.
    template <class T>
    static const T* RandomElement(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[eng::Random::Range(0, static_cast<int>(list.size()))];
    }

    /// The element whose cumulative weight interval holds a uniform draw;
    /// weight-0 elements are never chosen unless every weight is 0 (then the
    /// first). nullptr for an empty list.
    template <class T>
    static const T* RandomElementByWeight(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        std::vector<int> weights;
        weights.reserve(list.size());
        for (const T& element : list)
            weights.push_back(WeightOf(element));
        return &list[GetRandomWeightedItemIndex(weights)];
    }
    static int GetRandomWeightedItemIndex(const std::vector<int>& weights);

    /// A value between range.x and range.y, both inclusive.
    static float RandomValueInRange(const eng::Vector2& range) {
        return eng::Random::Range(range.x, range.y);
    }

    static eng::Vector2 ToVector2(const std::optional<Vec2>& v) {
        return v ? eng::Vector2(v->X, v->Y) : eng::Vector2{};
    }
    static eng::Vector3 ToVector3(const std::optional<Vec3>& v) {
        return v ? eng::Vector3(v->X, v->Y, v->Z) : eng::Vector3{};
    }
    static Vec3 ToVec3(const eng::Vector3& v) { return Vec3(v); }
    static std::vector<eng::Vector3> ToVector3List(const std::vector<Vec3>& list);

    /// Splits on ','; each piece is a decimal integer with optional white space, 0 when it does not parse.
    static std::vector<int> SplitIntString(std::string_view text);
    /// True when a name occurs twice or more; each such name is logged.
    static bool CheckUniq(const std::vector<std::string>& names);

    static float GetSplineLenght(const std::vector<eng::Vector3>& points);
    /// How many points from the start it takes for the walked length to exceed targetLenght.
    static int GetSplinePointsCountInLenght(const std::vector<eng::Vector3>& points, float targetLenght);

private:
    template <class T>
    static int WeightOf(const T& element) {
        if constexpr (std::is_pointer_v<T>) {
            return element ? element->GetWeight() : 0;
        } else {
            return element.GetWeight();
        }
    }
};

class MathExt {
public:
    static int GetRandomWeightedItemIndex(const std::vector<int>& weights) {
        return Ext::GetRandomWeightedItemIndex(weights);
    }
    /// The world position inside a rectangle's corners (bottom-left,
    /// top-left, top-right, bottom-right) at a viewport position; z = 0.
    static eng::Vector3 GetWorldPosFromViewportPos(const eng::Vector3 (&corners)[4],
                                                   const eng::Vector2& vpPos);
};

}  // namespace game
