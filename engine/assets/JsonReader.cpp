/*
 * Fills reflected fields from JSON and reads the forms Inspector writes for them. Reflect drives
 * JsonReader::Visit, which finds a member by field name and passes it to ReadValue; that switches
 * on the field kind and either stores the value or reports an error with its JSON path. The
 * helpers for curves, gradients and references only fill an error string, and ReadValue does the
 * reporting. Nested readers share one ReadContext, which supplies the reference roots and the
 * asset database and counts errors, so reading carries on after a bad value.
 */
#include "engine/assets/JsonReader.h"

#include <cmath>
#include <limits>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ObjectPath.h"
#include "engine/assets/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

using nlohmann::json;

// Must stay equal to the prefix RefToJson writes in Inspector.cpp, or dumped references could not
// be read back.
constexpr std::string_view kRefPrefix = "ref:";

/// An array of exactly one of the given sizes, all numbers; the numbers or nullopt.
std::optional<std::vector<float>> Numbers(const json& value, std::initializer_list<size_t> sizes) {
    if (!value.is_array()) return std::nullopt;
    bool sizeOk = false;
    // The sizes are alternatives: {3, 4} accepts a three-number or a four-number array, and the
    // caller tells them apart by the result's size.
    for (size_t s : sizes)
        sizeOk = sizeOk || value.size() == s;
    if (!sizeOk) return std::nullopt;
    std::vector<float> out;
    for (const json& v : value) {
        // One element that is not a number rejects the whole array, so callers never see a partly
        // read vector.
        if (!v.is_number()) return std::nullopt;
        out.push_back(v.get<float>());
    }
    return out;
}

/// A tangent: a number, or "inf"/"-inf" for a step.
std::optional<float> Tangent(const json& value) {
    if (value.is_number()) return value.get<float>();
    // Comparing json with a string is simply false for other kinds, so no type check is needed
    // first.
    if (value == "inf" || value == "Infinity") return std::numeric_limits<float>::infinity();
    if (value == "-inf" || value == "-Infinity") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// Accepts a JSON number in any representation as long as it is a whole number that fits; out is
// written only on success.
bool ReadInteger(const json& value, int64_t& out) {
    // The unsigned test must come first, because nlohmann's is_number_integer is true for unsigned
    // values as well. Without it, a number above the int64_t maximum would be converted and turn
    // negative.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Takes 3.0 and 1e3 but not 3.5. The bound lies just below 2^53, up to which a double
        // holds every whole number exactly, and it keeps the cast in range. NaN fails the first
        // comparison and infinity the second.
        if (std::trunc(d) != d || std::abs(d) > 9.0e15) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// Builds the keys in a local vector and assigns out only after the last one has passed, so a
// failure leaves out as it was. An empty "keys" array is accepted.
bool ReadCurve(const json& value, Curve& out, std::string& error) {
    // The order matters: the const operator[] requires the member to exist, so contains has to be
    // checked first.
    if (!value.is_object() || !value.contains("keys") || !value["keys"].is_array()) {
        error = "expected a curve {\"keys\": [[time, value, in, out], ...]}" + JsonReader::Got(value);
        return false;
    }
    std::vector<Keyframe> keys;
    const json& list = value["keys"];
    for (size_t i = 0; i < list.size(); ++i) {
        const json& k = list[i];
        const bool shapeOk =
            k.is_array() && (k.size() == 2 || k.size() == 4) && k[0].is_number() && k[1].is_number();
        // A key of two numbers gets flat tangents of 0. A badly shaped key gets the same
        // placeholder, which keeps k[2] and k[3] from being indexed, and is then rejected through
        // shapeOk.
        std::optional<float> in = shapeOk && k.size() == 4 ? Tangent(k[2]) : std::optional<float>(0.f);
        std::optional<float> outT = shapeOk && k.size() == 4 ? Tangent(k[3]) : std::optional<float>(0.f);
        if (!shapeOk || !in || !outT) {
            error = "keys[" + std::to_string(i) + "]: expected [time, value] or [time, value, in, out]" +
                    JsonReader::Got(k);
            return false;
        }
        keys.push_back(Keyframe{k[0].get<float>(), k[1].get<float>(), *in, *outT});
    }
    out = Curve(std::move(keys));
    return true;
}

// Reads both key lists into local vectors and sets them together, so an error in "alphas" does not
// leave new colours in out.
bool ReadGradient(const json& value, Gradient& out, std::string& error) {
    if (!value.is_object()) {
        error = "expected a gradient {\"colors\": [[t, r, g, b], ...], \"alphas\": [[t, a], ...]}" +
                JsonReader::Got(value);
        return false;
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // Each key list is optional: an array of [t, ...] number arrays of one size.
    auto readKeys = [&](const char* member, size_t size, const char* shape, auto add) {
        const auto it = value.find(member);
        // A missing list counts as success and stays empty, so an empty object is accepted and
        // passes two empty lists to SetKeys.
        if (it == value.end()) return true;
        if (!it->is_array()) {
            error = std::string(member) + ": expected an array" + JsonReader::Got(*it);
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const auto n = Numbers((*it)[i], {size});
            if (!n) {
                error = std::string(member) + "[" + std::to_string(i) + "]: expected " + shape +
                        JsonReader::Got((*it)[i]);
                return false;
            }
            add(*n);
        }
        return true;
    };
    // The && stops after a failed colour list, so the first error message is not overwritten by
    // one about alphas.
    const bool ok = readKeys("colors", 4, "[t, r, g, b]",
                             [&](const std::vector<float>& n) {
                                 // JSON puts the time first and the key type puts it last: [0.5,
                                 // 1, 0, 0] becomes Color(1, 0, 0, 1) at time 0.5. Alpha is fixed
                                 // at 1 here because it has its own keys.
                                 colors.push_back({Color(n[1], n[2], n[3], 1.f), n[0]});
                             }) &&
                    readKeys("alphas", 2, "[t, a]", [&](const std::vector<float>& n) {
                        alphas.push_back({n[1], n[0]});
                    });
    if (!ok) return false;
    out.SetKeys(std::move(colors), std::move(alphas));
    return true;
}

// Joins the registered names with commas for the message about an unknown enum name.
std::string EnumChoices(const TypeInfo& info) {
    std::string names;
    for (const auto& [name, v] : info.enumValues) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

// Picks the root from the form of the path, resolves the path there and offers the result to the
// field. On failure it returns false with error filled, and ReadValue then clears the field.
bool ReadObjectRef(const json& value, void* field, const FieldType& type, ReadContext& context,
                   std::string& error) {
    if (value.is_null()) {
        type.setRef(field, nullptr);
        return true;
    }
    // The string check has to stay on the left, since get_ref throws for any other kind of value.
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with(kRefPrefix)) {
        error = "expected a reference \"ref:PATH\" or null" + JsonReader::Got(value);
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    // A view into the string held by value, so the steps below trim the path without copying it.
    std::string_view path = std::string_view(text).substr(kRefPrefix.size());
    GameObject* root = context.refRoot;
    // "ref:Door" looks up "Door" from refRoot, while "ref:/Level/Door" looks up "Level/Door" from
    // sceneRoot.
    if (path.starts_with('/')) {
        root = context.sceneRoot;
        path.remove_prefix(1);
        if (!root) {
            error = "'" + text + "': references from the scene root are only valid in scenes";
            return false;
        }
        // The scene root itself cannot be a target, so "ref:/" and "ref:/#X" are refused before
        // Resolve sees them.
        if (path.empty() || path.starts_with('#')) {
            error = "'" + text + "': name a scene object after '/'";
            return false;
        }
    } else if (!root) {
        error = "'" + text + "': object references are only valid inside a template or scene object";
        return false;
    }
    std::string why;
    Object* target = ObjectPath::Resolve(*root, path, why);
    if (!target) {
        error = "'" + text + "': " + why;
        return false;
    }
    // The object exists, but setRef may still refuse it when it has nothing of the type the field
    // wants.
    if (!type.setRef(field, target)) {
        error = "'" + text + "' does not offer a " + TypeDisplayName(*type.refTarget);
        return false;
    }
    return true;
}

// Null clears the field and needs no database; any other reference needs context.assets to resolve
// it. The field is set only once the asset has been found.
bool ReadAssetRef(const json& value, void* field, const FieldType& type, ReadContext& context,
                  std::string& error) {
    if (value.is_null()) {
        type.setAsset(field, std::string(), nullptr);
        return true;
    }
    if (!value.is_string() || !value.get_ref<const std::string&>().starts_with(JsonReader::kAssetPrefix)) {
        error = "expected an asset reference \"asset:ID\" or null" + JsonReader::Got(value);
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    const std::string id = text.substr(JsonReader::kAssetPrefix.size());
    if (!context.assets) {
        error = "'" + text + "': no asset database to resolve it";
        return false;
    }
    std::string why;
    void* asset = context.assets->Find(id, *type.assetType, type.assetFromObject, why);
    if (!asset) {
        error = "'" + text + "': " + why;
        return false;
    }
    // The id is stored along with the pointer; Inspector writes asset references from the id
    // alone.
    type.setAsset(field, id, asset);
    return true;
}

}  // namespace

// Logs "file: path: message", dropping the path part when it is empty. The count matters as much
// as the log line: ReadValue compares it before and after a struct to learn whether any member
// failed.
void ReadContext::Error(std::string_view path, std::string_view message) {
    ++errors;
    std::string text = file;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    Log::Error(text);
}

JsonReader::JsonReader(const json& object, ReadContext& context, std::string path)
    : _object(object), _context(context), _path(std::move(path)) {}

void JsonReader::Visit(const char* name, void* value, const FieldType& type) {
    if (!_object.is_object()) return;
    const auto it = _object.find(name);
    // A member absent from the JSON leaves the field untouched, so it keeps the value it already
    // had.
    if (it == _object.end()) return;
    // The result can be dropped because a failure has already been logged and counted in the
    // context.
    ReadValue(*it, value, type, _context, Join(_path, name));
}

// Names the JSON kind in the words the error messages use. Signed and unsigned integers share one
// name, since the difference only reflects how nlohmann stores them.
std::string JsonReader::KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "object";
        case json::value_t::array:
            return "array";
        case json::value_t::string:
            return "string";
        case json::value_t::boolean:
            return "bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "integer";
        case json::value_t::number_float:
            return "number";
        default:
            return "binary";
    }
}

// Joins "body" and "mass" into "body.mass"; at the top level, where path is empty, the member
// stands alone.
std::string JsonReader::Join(const std::string& path, std::string_view member) {
    if (path.empty()) return std::string(member);
    std::string joined = path;
    joined += '.';
    joined += member;
    return joined;
}

// Unlike the helpers above, this one reports the error itself, so a caller should not report it
// again.
bool JsonReader::CheckObject(const json& object, ReadContext& context, const std::string& path) {
    if (object.is_object()) return true;
    context.Error(path, "expected an object" + JsonReader::Got(object));
    return false;
}

// Returns true when the value and everything nested in it was stored. A value of the wrong kind
// leaves most fields as they were, but references are cleared, and a struct or list keeps whatever
// parts could be read. field must point at storage matching type.kind, as the casts are unchecked.
bool JsonReader::ReadValue(const json& value, void* field, const FieldType& type, ReadContext& context,
                           const std::string& path) {
    std::string error;
    // A case that fails sets error and breaks to the shared report at the end; a case that returns
    // has either succeeded or had its errors reported further down.
    switch (type.kind) {
        case FieldKind::Bool:
            if (value.is_boolean()) {
                *static_cast<bool*>(field) = value.get<bool>();
                return true;
            }
            error = "expected bool" + JsonReader::Got(value);
            break;
        case FieldKind::Int: {
            int64_t v = 0;
            // The range is checked on the 64-bit value before setInt narrows it, so a field
            // limited to 0 to 255 rejects 300 instead of wrapping it.
            if (!ReadInteger(value, v)) {
                error = "expected integer" + JsonReader::Got(value);
            } else if (v < type.intMin || v > type.intMax) {
                error = std::to_string(v) + " is out of range [" + std::to_string(type.intMin) + ", " +
                        std::to_string(type.intMax) + "]";
            } else {
                type.setInt(field, v);
                return true;
            }
            break;
        }
        case FieldKind::Enum: {
            int64_t v = 0;
            const TypeInfo* info = TypeRegistry::Find(std::type_index(*type.type));
            const bool named = info && !info->enumValues.empty();
            // An integer is taken as it is, without a check against the registered values, which
            // lets numbers that Inspector wrote for unnamed values be read back.
            if (ReadInteger(value, v)) {
                type.setInt(field, v);
                return true;
            }
            // Names are compared exactly, including case, and are tried only when the type has
            // registered values.
            if (named && value.is_string()) {
                for (const auto& [name, number] : info->enumValues) {
                    if (name == value.get_ref<const std::string&>()) {
                        type.setInt(field, number);
                        return true;
                    }
                }
                error = "unknown " + info->name + " '" + value.get<std::string>() + "' (expected one of " +
                        EnumChoices(*info) + ", or an integer)";
            } else {
                error = std::string(named ? "expected integer or name" : "expected integer") +
                        JsonReader::Got(value);
            }
            break;
        }
        case FieldKind::Float:
        case FieldKind::Double:
            // is_number covers integers as well, so 5 is valid for a float or double field.
            if (value.is_number()) {
                if (type.kind == FieldKind::Float) {
                    *static_cast<float*>(field) = value.get<float>();
                } else {
                    *static_cast<double*>(field) = value.get<double>();
                }
                return true;
            }
            error = "expected number" + JsonReader::Got(value);
            break;
        case FieldKind::String:
            if (value.is_string()) {
                *static_cast<std::string*>(field) = value.get<std::string>();
                return true;
            }
            error = "expected string" + JsonReader::Got(value);
            break;
        case FieldKind::Vector2:
            if (const auto n = Numbers(value, {2})) {
                *static_cast<Vector2*>(field) = Vector2((*n)[0], (*n)[1]);
                return true;
            }
            error = "expected vector2 [x, y]" + JsonReader::Got(value);
            break;
        case FieldKind::Vector3:
            if (const auto n = Numbers(value, {3})) {
                *static_cast<Vector3*>(field) = Vector3((*n)[0], (*n)[1], (*n)[2]);
                return true;
            }
            error = "expected vector3 [x, y, z]" + JsonReader::Got(value);
            break;
        case FieldKind::Vector2Int: {
            int64_t x = 0;
            int64_t y = 0;
            // The kind and size checks come first because the elements are indexed right after
            // them.
            if (value.is_array() && value.size() == 2 && ReadInteger(value[0], x) &&
                ReadInteger(value[1], y) && std::abs(x) <= std::numeric_limits<int>::max() &&
                std::abs(y) <= std::numeric_limits<int>::max()) {
                *static_cast<Vector2Int*>(field) = Vector2Int(static_cast<int>(x), static_cast<int>(y));
                return true;
            }
            error = "expected vector2int [x, y] of integers" + JsonReader::Got(value);
            break;
        }
        case FieldKind::Quaternion:
            // Three numbers are Euler degrees and four are x, y, z, w. The four are normalized, so
            // [0, 0, 0, 2] becomes [0, 0, 0, 1].
            if (const auto n = Numbers(value, {3, 4})) {
                *static_cast<Quaternion*>(field) =
                    n->size() == 3 ? Quaternion::Euler((*n)[0], (*n)[1], (*n)[2])
                                   : Quaternion((*n)[0], (*n)[1], (*n)[2], (*n)[3]).Normalized();
                return true;
            }
            error = "expected rotation [x, y, z] (Euler degrees) or [x, y, z, w]" + JsonReader::Got(value);
            break;
        case FieldKind::Color:
            // A colour of three numbers is opaque: the missing alpha becomes 1.
            if (const auto n = Numbers(value, {3, 4})) {
                *static_cast<Color*>(field) =
                    Color((*n)[0], (*n)[1], (*n)[2], n->size() == 4 ? (*n)[3] : 1.f);
                return true;
            }
            if (value.is_string()) {
                if (const auto c = Color::FromHex(value.get_ref<const std::string&>())) {
                    *static_cast<Color*>(field) = *c;
                    return true;
                }
                // Quotes the text itself, since saying only that a string was found would not help
                // to spot a mistyped digit.
                error = "expected color \"#RRGGBB\" or \"#RRGGBBAA\", got '" + value.get<std::string>() + "'";
            } else {
                error = "expected color [r, g, b, a] or \"#RRGGBBAA\"" + JsonReader::Got(value);
            }
            break;
        case FieldKind::Curve: {
            // Parsed into a local first, so a bad curve leaves the field's present one in place;
            // gradients below work the same way.
            Curve curve;
            if (ReadCurve(value, curve, error)) {
                *static_cast<Curve*>(field) = std::move(curve);
                return true;
            }
            break;
        }
        case FieldKind::Gradient: {
            Gradient gradient;
            if (ReadGradient(value, gradient, error)) {
                *static_cast<Gradient*>(field) = std::move(gradient);
                return true;
            }
            break;
        }
        case FieldKind::ObjectRef:
            if (ReadObjectRef(value, field, type, context, error)) return true;
            // A failed reference is cleared, so the field does not go on pointing at an earlier
            // target.
            type.setRef(field, nullptr);
            break;
        case FieldKind::AssetRef:
            if (ReadAssetRef(value, field, type, context, error)) return true;
            // Clears the id and the pointer together so that the two cannot disagree.
            type.setAsset(field, std::string(), nullptr);
            break;
        case FieldKind::Struct: {
            if (!value.is_object()) {
                error = "expected an object" + JsonReader::Got(value);
                break;
            }
            // reflect returns no result, so success is judged by whether the shared count grew.
            // The members' errors are already logged with longer paths, hence a return here and
            // not a break, which would report a second time.
            const int before = context.errors;
            JsonReader reader(value, context, path);
            type.reflect(field, reader);
            return context.errors == before;
        }
        case FieldKind::List: {
            // This check precedes the resize, so a value that is not an array leaves the existing
            // list alone.
            if (!value.is_array()) {
                error = "expected an array" + JsonReader::Got(value);
                break;
            }
            // Fresh elements, so an element that fails keeps the element type's default.
            type.resize(field, 0);
            type.resize(field, value.size());
            bool ok = true;
            for (size_t i = 0; i < value.size(); ++i) {
                // ReadValue stands to the left of ok, so it runs for later elements even after one
                // has failed, and a single pass reports every bad entry. The index goes into the
                // path, as in "points[2]".
                ok = ReadValue(value[i], type.at(field, i), *type.element, context,
                               path + "[" + std::to_string(i) + "]") &&
                     ok;
            }
            return ok;
        }
    }
    // Reached through the breaks above, with error already filled by the failing case.
    context.Error(path, error);
    return false;
}

}  // namespace eng
