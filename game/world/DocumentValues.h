// The value readers shared by the chunk-document reader and the level-object
// converter. Members are found without regard to letter case; a missing or
// null member leaves the target as it is and is no problem; a member of the
// wrong kind adds a problem naming its path and returns false.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Vec3.h"
#include "game/world/DocumentProblem.h"

namespace game {

class DocumentValues {
public:
    using Json = nlohmann::json;
    using Problems = std::vector<DocumentProblem>;

    /// The member of object called name in any letter case; nullptr when it is missing or null.
    static const Json* Member(const Json& object, std::string_view name);
    /// path.member, or member alone at the top.
    static std::string Join(const std::string& path, std::string_view member);
    /// path[index].
    static std::string At(const std::string& path, size_t index);
    /// "a string", "an array", ... as problems name JSON kinds.
    static std::string KindOf(const Json& value);

    static bool ReadInt(const Json& object, std::string_view name, const std::string& path, int32_t& out,
                        Problems& problems);
    static bool ReadFloat(const Json& object, std::string_view name, const std::string& path, float& out,
                          Problems& problems);
    static bool ReadBool(const Json& object, std::string_view name, const std::string& path, bool& out,
                         Problems& problems);
    static bool ReadString(const Json& object, std::string_view name, const std::string& path,
                           std::string& out, Problems& problems);
    static bool ReadStringList(const Json& object, std::string_view name, const std::string& path,
                               std::vector<std::string>& out, Problems& problems);
    /// An object with "X" and "Y"; a missing coordinate is 0.
    static bool ReadVec2(const Json& object, std::string_view name, const std::string& path,
                         std::optional<Vec2>& out, Problems& problems);
    /// An object with "X", "Y" and "Z"; a missing coordinate is 0.
    static bool ReadVec3(const Json& object, std::string_view name, const std::string& path,
                         std::optional<Vec3>& out, Problems& problems);
    /// An array of 3-vectors; a null element is kept as a missing vector.
    static bool ReadVec3List(const Json& object, std::string_view name, const std::string& path,
                             std::vector<std::optional<Vec3>>& out, Problems& problems);

    /// Adds a problem "expected EXPECTED, found KIND" under path.
    static bool WrongKind(const std::string& path, std::string_view expected, const Json& found,
                          Problems& problems);
    /// A 3-vector value itself (not a member).
    static bool ReadVec3Value(const Json& value, const std::string& path, Vec3& out, Problems& problems);
};

}  // namespace game
