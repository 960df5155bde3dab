// Builds one object tree from its JSON description: a template file, or one
// object of a scene. Object members (all optional):
//   "name"        string (default: the file stem for a template, else "GameObject")
//   "layer"       a layer name from the layer table, or an integer 0..31
//   "active"      bool (default true)
//   "position"    [x, y, z] local position
//   "rotation"    [x, y, z] local Euler degrees, or [x, y, z, w]
//   "scale"       [x, y, z] local scale (default [1, 1, 1])
//   "components"  [{"type": "RegisteredName", "enabled": bool, fields...}, ...]
//   "children"    [object, ...]
//   "template"    "asset:templates/..." makes the object an instance of that
//                 template: a copy of it, then the members above as given
//                 (components and children are added to the copy), then
//   "overrides"   {"Type": {fields}, "Child/Path#Type[i]": {fields}, ...}
//                 applied to the components of the copy (a key without '#'
//                 names a component of the instance root).
// References ("ref:") in components and overrides resolve against the root of
// the description being built. Building happens in two steps so references may
// point forward: first the objects and components, then every field.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/JsonReader.h"

namespace eng {

class AssetDatabase;
class Component;
class GameObject;
class Transform;

class ObjectBuilder {
public:
    /// description must outlive the builder; file and path name it in error texts;
    /// defaultName names the root when the description has no "name".
    ObjectBuilder(AssetDatabase& assets, std::string file, const nlohmann::json& description,
                  std::string path, std::string defaultName = "GameObject");

    /// Step 1, as a detached tree (a template's prototype). nullptr when the
    /// description is not an object or names an unusable template.
    std::unique_ptr<GameObject> CreateDetached();
    /// Step 1, under parent, which must not be active in the hierarchy so that
    /// no hook runs on a half-built object.
    GameObject* CreateUnder(Transform& parent);
    /// Step 2: reads every component's fields and applies the overrides.
    /// sceneRoot lets "ref:/Root/..." name other objects of a scene being built.
    void ApplyFields(GameObject* sceneRoot = nullptr);

    /// Errors reported so far (missing members are not errors).
    int Errors() const { return _context.errors; }

private:
    struct PendingComponent {
        Component* component;
        /// The entry without the builder's own keys ("type", "enabled"), so a
        /// component may have fields of those names (an Image's fill "type").
        nlohmann::json fields;
        std::string path;
    };
    struct PendingOverrides {
        GameObject* instance;
        const nlohmann::json* overrides;
        std::string path;
    };

    /// Creates the node described by node (under parent, or detached into owned).
    GameObject* CreateNode(const nlohmann::json& node, Transform* parent, std::unique_ptr<GameObject>* owned,
                           const std::string& path, const std::string& defaultName);
    void ApplyObjectMembers(const nlohmann::json& node, GameObject& object, const std::string& path);
    /// The array member of node, or nullptr (an error when it is there but not an array).
    const nlohmann::json* ListMember(const nlohmann::json& node, const char* member, const std::string& path);
    void AddComponents(const nlohmann::json& node, GameObject& object, const std::string& path);
    void AddChildren(const nlohmann::json& node, GameObject& object, const std::string& path);
    void ApplyOverrides(const PendingOverrides& pending);
    void ReportFieldProblem(const Component& component, const std::string& path);

    AssetDatabase& _assets;
    const nlohmann::json& _description;
    std::string _path;
    std::string _defaultName;
    ReadContext _context;
    GameObject* _root = nullptr;
    std::vector<PendingComponent> _components;
    std::vector<PendingOverrides> _overrides;
};

}  // namespace eng
