// Applies a JSON object onto the fields an object reflects. Members the type
// does not reflect are ignored, reflected fields the JSON does not mention keep
// their C++ defaults, and a member of the wrong kind is logged as an error that
// names the file and the member path; that field keeps its default and the
// read goes on. Nothing is thrown.
//
// Value formats: numbers, strings and booleans as themselves; enums as an
// integer or a registered name; Vector2/Vector3 [x, y(, z)]; Vector2Int [x, y];
// Quaternion as Euler degrees [x, y, z] or [x, y, z, w]; Color [r, g, b(, a)]
// or "#RRGGBB(AA)"; Curve {"keys": [[time, value(, in, out)], ...]} (a tangent
// may be "inf" or "-inf" for a step); Gradient {"colors": [[t, r, g, b], ...],
// "alphas": [[t, a], ...]}; structs as objects; lists as arrays;
// "asset:ID" for asset references; "ref:PATH" for objects and components of
// the same tree (see ObjectPath) and, in scenes, "ref:/Root/PATH" for any
// scene object; null empties a reference.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace eng {

class AssetDatabase;
class GameObject;

/// What one read needs besides the JSON: where it comes from and what references may name.
struct ReadContext {
    std::string file;                 ///< Asset file relative to the asset folder, for error texts.
    AssetDatabase* assets = nullptr;  ///< Resolves "asset:"; nullptr: asset references are errors.
    GameObject* refRoot = nullptr;    ///< Resolves "ref:PATH"; nullptr: object references are errors.
    GameObject* sceneRoot = nullptr;  ///< Resolves "ref:/Root/PATH" while a scene is built.
    int errors = 0;                   ///< Errors reported through this context so far.

    /// Logs "file: path: message" and counts it.
    void Error(std::string_view path, std::string_view message);
};

class JsonReader final : public Fields {
public:
    /// Reads the members of object (a JSON object) into the fields visited; path
    /// is the member path of object itself ("components[0] (EnemyBase)").
    JsonReader(const nlohmann::json& object, ReadContext& context, std::string path);

    void Visit(const char* name, void* value, const FieldType& type) override;

    /// Applies object onto target.Reflect(); an error when object is not a JSON object.
    template <class T>
    static void Apply(const nlohmann::json& object, T& target, ReadContext& context,
                      const std::string& path) {
        if (!CheckObject(object, context, path)) return;
        JsonReader reader(object, context, path);
        target.Reflect(reader);
    }

    /// Reads one value into a field of the given type. On a mismatch the error is
    /// logged, the field keeps its value (references are emptied) and false is returned.
    static bool ReadValue(const nlohmann::json& value, void* field, const FieldType& type,
                          ReadContext& context, const std::string& path);
    template <class T>
    static bool Read(const nlohmann::json& value, T& field, ReadContext& context, const std::string& path) {
        return ReadValue(value, &field, FieldTypeOf<T>(), context, path);
    }

    /// "kind" of a JSON value as error texts name it: "string", "integer", "array", ...
    static std::string KindOf(const nlohmann::json& value);
    /// ", got <kind>", the tail of a wrong-kind error.
    static std::string Got(const nlohmann::json& value) { return ", got " + KindOf(value); }
    /// What asset references start with: "asset:templates/fx/Hit".
    static constexpr std::string_view kAssetPrefix = "asset:";
    /// path + "." + member, or member alone at the top.
    static std::string Join(const std::string& path, std::string_view member);
    /// Logs an error unless object is a JSON object.
    static bool CheckObject(const nlohmann::json& object, ReadContext& context, const std::string& path);

private:
    const nlohmann::json& _object;
    ReadContext& _context;
    std::string _path;
};

}  // namespace eng
