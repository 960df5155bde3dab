// Dumps objects and their reflected fields as JSON, for the debug menu and for
// tests. The format is the one templates are authored in, so what it prints
// can be pasted into a template: references inside the inspected tree read
// "ref:PATH", references elsewhere in the scene "ref:/Root/PATH", asset
// references "asset:ID", rotations Euler degrees, enums their registered name.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Fields.h"

namespace eng {

class Component;
class GameObject;

class Inspector final : public Fields {
public:
    /// Writes every visited field into out (a JSON object); references are
    /// described relative to root (nullptr: from their scene root).
    Inspector(nlohmann::json& out, const GameObject* root);

    void Visit(const char* name, void* value, const FieldType& type) override;

    /// One value as JSON.
    static nlohmann::json ValueToJson(void* value, const FieldType& type, const GameObject* root);
    /// {"type": "Name", "enabled": bool, fields...}
    static nlohmann::json ComponentToJson(Component& component);
    /// The object as a template describes it, with its components and (optionally) its children.
    static nlohmann::json ObjectToJson(GameObject& object, bool children = true);
    /// Indented JSON text of ObjectToJson / ComponentToJson.
    static std::string Dump(GameObject& object, bool children = true);
    static std::string Dump(Component& component);

private:
    nlohmann::json& _out;
    const GameObject* _root;
};

}  // namespace eng
