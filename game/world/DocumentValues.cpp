/*
 * Typed readers that take one member out of a JSON object and check its kind and range. Each named
 * reader looks the member up with Member, returns true without touching its target when there is
 * nothing to read, and otherwise either stores the converted value or adds a problem under the
 * member's full path and returns false. A true result therefore means "no problem", not "value
 * found", and callers set their defaults beforehand. Vectors are built from ReadFloat, one
 * coordinate at a time, so a bad coordinate is named by itself.
 */
#include "game/world/DocumentValues.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace game {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for negative values, which a plain char can hold
        // for bytes outside ASCII.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Coordinates of a vector object, in order; "Z" is read only for 3-vectors.
bool ReadCoordinates(const nlohmann::json& value, const std::string& path, float* coords, size_t count,
                     DocumentValues::Problems& problems) {
    static constexpr std::string_view kNames[] = {"X", "Y", "Z"};
    // Coordinates that are missing keep what the caller put in coords, which is why the callers
    // fill it with zeros.
    if (!value.is_object()) return DocumentValues::WrongKind(path, "a vector object", value, problems);
    bool ok = true;
    for (size_t i = 0; i < count; ++i) {
        // The read stands before "&& ok" so that it runs even after a failure; with the order
        // swapped, a bad X would hide a bad Y.
        ok = DocumentValues::ReadFloat(value, kNames[i], path, coords[i], problems) && ok;
    }
    return ok;
}

}  // namespace

const nlohmann::json* DocumentValues::Member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    // A scan instead of a keyed find, because the library's lookup is case-sensitive. If two keys
    // differ only in case, the first one in the object's iteration order wins, and a null there
    // ends the search even if the other key has a value.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (SameIgnoringCase(it.key(), name)) return it->is_null() ? nullptr : &*it;
    }
    return nullptr;
}

std::string DocumentValues::Join(const std::string& path, std::string_view member) {
    // "LevelObjects[2].Pos" and "X" give "LevelObjects[2].Pos.X"; an empty path with "Size" gives
    // just "Size", without a leading dot.
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

std::string DocumentValues::At(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string DocumentValues::KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        // Kinds that JSON text cannot produce, such as the library's binary values.
        default:
            return "a value of another kind";
    }
}

bool DocumentValues::WrongKind(const std::string& path, std::string_view expected, const Json& found,
                               Problems& problems) {
    problems.push_back({path, "expected " + std::string(expected) + ", found " + KindOf(found)});
    // The constant false lets a reader report and fail in a single return statement.
    return false;
}

bool DocumentValues::ReadInt(const Json& object, std::string_view name, const std::string& path, int32_t& out,
                             Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    const std::string at = Join(path, name);
    // A double holds every 32-bit integer exactly, so signed, unsigned and whole fractional
    // numbers can share one range check before the narrowing cast.
    double number = 0;
    if (value->is_number_integer() || value->is_number_unsigned()) {
        // Values beyond 2^53 may be rounded here, but they are far outside the 32-bit range and
        // are refused below all the same.
        number = value->get<double>();
    } else if (value->is_number_float() && std::floor(value->get<double>()) == value->get<double>()) {
        number = value->get<double>();  // 3.0 is still a whole number
    } else {
        // 3.5 ends here as "a number with a fraction", and so does a quoted "3" as "a string".
        return WrongKind(at, "an integer", *value, problems);
    }
    // 2147483647 passes; 3000000000 is a valid JSON integer but is refused instead of being cast,
    // which would be undefined.
    if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
        problems.push_back({at, "integer out of the 32-bit range"});
        return false;
    }
    out = static_cast<int32_t>(number);
    return true;
}

bool DocumentValues::ReadFloat(const Json& object, std::string_view name, const std::string& path, float& out,
                               Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    // Integers count as numbers too, so 5 is read as 5.0.
    if (!value->is_number()) return WrongKind(Join(path, name), "a number", *value, problems);
    const double number = value->get<double>();
    // Tested after narrowing: 1e39 is finite as a double but exceeds the float maximum of about
    // 3.4e38.
    if (!std::isfinite(static_cast<float>(number))) {
        problems.push_back({Join(path, name), "number out of the 32-bit float range"});
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool DocumentValues::ReadBool(const Json& object, std::string_view name, const std::string& path, bool& out,
                              Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    // There is no conversion from numbers or text: 1 and "true" are both refused.
    if (!value->is_boolean()) return WrongKind(Join(path, name), "a boolean", *value, problems);
    out = value->get<bool>();
    return true;
}

bool DocumentValues::ReadString(const Json& object, std::string_view name, const std::string& path,
                                std::string& out, Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    if (!value->is_string()) return WrongKind(Join(path, name), "a string", *value, problems);
    out = value->get<std::string>();
    return true;
}

bool DocumentValues::ReadStringList(const Json& object, std::string_view name, const std::string& path,
                                    std::vector<std::string>& out, Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    const std::string at = Join(path, name);
    if (!value->is_array()) return WrongKind(at, "an array", *value, problems);
    // Collected apart from out, so a bad element leaves the target whole and a good list replaces
    // the old contents instead of adding to them.
    std::vector<std::string> list;
    bool ok = true;
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        if (element.is_string()) {
            list.push_back(element.get<std::string>());
        } else {
            // The loop goes on after a bad element to name the others as well. A null element is
            // also refused here, unlike in ReadVec3List.
            ok = WrongKind(At(at, i), "a string", element, problems);
        }
    }
    if (ok) out = std::move(list);
    return ok;
}

bool DocumentValues::ReadVec2(const Json& object, std::string_view name, const std::string& path,
                              std::optional<Vec2>& out, Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    float coords[2] = {0, 0};
    if (!ReadCoordinates(*value, Join(path, name), coords, 2, problems)) return false;
    // An empty object {} still sets out, to (0, 0); a missing member leaves the optional as it
    // was.
    out = Vec2(coords[0], coords[1]);
    return true;
}

bool DocumentValues::ReadVec3Value(const Json& value, const std::string& path, Vec3& out,
                                   Problems& problems) {
    float coords[3] = {0, 0, 0};
    if (!ReadCoordinates(value, path, coords, 3, problems)) return false;
    // Assigned only once all three coordinates have been read, so a failure never leaves a
    // half-written vector.
    out = Vec3(coords[0], coords[1], coords[2]);
    return true;
}

bool DocumentValues::ReadVec3(const Json& object, std::string_view name, const std::string& path,
                              std::optional<Vec3>& out, Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    Vec3 v;
    if (!ReadVec3Value(*value, Join(path, name), v, problems)) return false;
    out = v;
    return true;
}

bool DocumentValues::ReadVec3List(const Json& object, std::string_view name, const std::string& path,
                                  std::vector<std::optional<Vec3>>& out, Problems& problems) {
    const Json* value = Member(object, name);
    if (!value) return true;
    const std::string at = Join(path, name);
    if (!value->is_array()) return WrongKind(at, "an array", *value, problems);
    std::vector<std::optional<Vec3>> list;
    bool ok = true;
    for (size_t i = 0; i < value->size(); ++i) {
        const Json& element = (*value)[i];
        if (element.is_null()) {
            // The empty slot keeps later elements at their document index: a vector, null and a
            // vector give three entries, the middle one without a value.
            list.emplace_back();
            continue;
        }
        Vec3 v;
        if (ReadVec3Value(element, At(at, i), v, problems)) {
            list.emplace_back(v);
        } else {
            ok = false;
        }
    }
    // One bad element rejects the whole list and out stays unchanged; otherwise the missing slot
    // would shift the elements after it.
    if (ok) out = std::move(list);
    return ok;
}

}  // namespace game
